#pragma once
#include <QDialog>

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

    bool m_running = false;
};
