#pragma once
#include "XwWindows.h"
#include "forms/WindowControls.h"
#include <QDialog>

// The About window: title, version, legal notice and the program's folder.
class frmAbout : public QDialog, public XwWindows::Loadable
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

public:
    void Form_Load() override;

public slots:
    // This platform has no system information program to start: says so.
    void StartSysInfo();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
