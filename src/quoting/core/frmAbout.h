#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The About window: title, version, legal notice and the program's folder.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblPath = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

public slots:
    void Form_Load();
    // This platform has no system information program to start: says so.
    void StartSysInfo();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
