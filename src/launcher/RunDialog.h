#pragma once
#include <QDialog>

class QLineEdit;

// A launcher dialog that runs a long step: Esc and the close box act as Exit, but not while a
// run is going.
class RunDialog : public QDialog
{
public:
    using QDialog::QDialog;

    bool running() const { return m_running; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // The least width of a box that holds a path of the source files: a path of 60 characters
    // shows whole.
    static int pathBoxWidth(const QLineEdit* box);

    bool m_running = false;
};
