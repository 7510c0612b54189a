#pragma once
#include "XwWindows.h"
#include "forms/WindowControls.h"

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QMenuBar;

// The administration window: a switchboard that opens the administrative windows modally over
// itself and starts the GoldMine link programs. Closing it ends the launcher.
class frmAdmin : public QDialog
{
    Q_OBJECT

public:
    // The windows that other parts of the launcher provide are created through factories that
    // they register for their window: frmConversion, frmPerUpdates, frmallimp and frmallexp. A button whose window is not registered when the administration opens is
    // disabled. An empty factory removes the registration.
    using WindowFactory = std::function<QDialog*(QWidget* parent)>;
    static void registerWindow(XwWindows::Window window, WindowFactory factory);

    explicit frmAdmin(const QString& commandLine, QWidget* parent = nullptr);

    QMenuBar* menuBar = nullptr;
    QAction* mnuAdminUsers = nullptr;
    QPushButton* cmdConversion = nullptr;
    QPushButton* cmdUpdates = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExit = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdGMCust = nullptr;
    QPushButton* cmdGMXw = nullptr;
    QPushButton* cmdGMZARN = nullptr;
    QPushButton* cmdINI = nullptr;

public slots:
    void mnuAdminUsers_Click();
    void cmdConversion_Click();
    void cmdUpdates_Click();
    void cmdImport_Click();
    void cmdExport_Click();
    void cmdExit_Click();
    void cmdGMCust_Click();
    void cmdGMXw_Click();
    void cmdGMZARN_Click();
    void cmdINI_Click();

protected:
    // Esc (and a close request) is Quit.
    void reject() override;

private:
    void showRegistered(XwWindows::Window window);
    void startLinkProgram(const QString& program, const QStringList& arguments, const QString& title);

    QString m_commandLine;
};
