#pragma once
#include <QDialog>
#include <QString>
#include "forms/WindowControls.h"

// The launcher's log-in window: the data source comes from the command line, the user chooses an
// application, and a granted log-in starts it (or opens the administration) and ends the launcher.
class frm_login : public QDialog
{
    Q_OBJECT

public:
    explicit frm_login(const QString& commandLine, QWidget* parent = nullptr);

    // The start-up test of the command line. False, after telling the user, when it names no data
    // source; the launcher must then end without showing the window.
    static bool commandLineGiven(const QString& commandLine);

    // Opens a new launcher connection and checks the log-in and the chosen application's right.
    // False when the attempt was refused or failed; the window is then ready for another try or
    // unloaded (see isUnloaded()).
    bool ValidateLogin();

    QString commandLine() const { return m_commandLine; }
    // True once the window was unloaded, which ends the launcher.
    bool isUnloaded() const { return m_unloaded; }

    QLabel* lblLogin = nullptr;
    QLineEdit* txt_login = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txt_pwd = nullptr;
    QLabel* lblApplication = nullptr;
    QComboBox* cmbApp = nullptr;
    QPushButton* cmd_OK = nullptr;
    QPushButton* cmd_cancel = nullptr;

public slots:
    void cmd_OK_Click();
    void cmd_cancel_Click();

protected:
    // Esc (and a close request) is Cancel.
    void reject() override;

private:
    void Unload();
    // Starts the chosen program, or shows the administration until it is closed. False when the
    // program could not be started (the failure was shown).
    bool StartChosen();

    QString m_commandLine;
    bool m_unloaded = false;
    int m_userId = 0; // the Users row the last granted log-in found
};
