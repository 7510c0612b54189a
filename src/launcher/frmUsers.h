#pragma once
#include <QByteArray>
#include <QDialog>
#include <array>
#include "forms/WindowControls.h"

class QTreeWidget;
class QTreeWidgetItem;

// User maintenance: lists the suite's users (all but "admin") and adds, changes and deletes them
// with a right per application. Works through the launcher's connection; a change or deletion names
// the row version it read, so a row changed elsewhere in the meantime is reported and reloaded.
class frmUsers : public QDialog
{
    Q_OBJECT

public:
    enum Mode { ViewMode = 0, EditMode = 1, AddMode = 2 };

    // Loads the list at once.
    explicit frmUsers(QWidget* parent = nullptr);

    int mode() const { return m_mode; }
    void SetMode(int mode);
    void ApplyMode();
    void LoadUsers();
    bool ValidateUserFields();
    bool SaveUser();

    // What a list row keeps without showing it. The password is never kept.
    static int rowId(const QTreeWidgetItem* row);
    static QString rowVersionText(const QTreeWidgetItem* row);

    QTreeWidget* lvwUsers = nullptr;
    std::array<QGroupBox*, 2> fraFrame{};
    // Login, Name, Password.
    std::array<QLineEdit*, 3> txtText{};
    // Only 0 (Login), 1 (Name) and 4 (Password) exist.
    std::array<QLabel*, 5> lblLabel{};
    QCheckBox* chkAdmin = nullptr;
    QCheckBox* chkXwPlus = nullptr;
    QCheckBox* chkKelda = nullptr;
    QCheckBox* chkZARN = nullptr;
    QCheckBox* chkKIRB = nullptr;
    // Add/Save, Edit/Cancel, Done, Delete.
    std::array<QPushButton*, 4> cmdCommand{};

public slots:
    void cmdCommand_Click(int index);
    void lvwUsers_ItemClick(QTreeWidgetItem* row);

protected:
    // Esc presses Edit/Cancel, whatever its caption.
    void reject() override;
    // The close box acts as Done: in view mode it closes, while adding or editing it does nothing.
    void closeEvent(QCloseEvent* event) override;
    // There is no default button: Enter presses the button that has the focus, and nothing
    // anywhere else.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DeleteUser();
    void showConcurrencyMessage();
    void showDuplicateLogin();
    void setBoxesEditable(bool editable);
    void clearFields();
    QList<QCheckBox*> rightBoxes() const;

    int m_mode = ViewMode;
    bool m_unloading = false;
};
