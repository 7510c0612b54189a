/*
 * Maintains the suite's users through a list on the left and edit boxes on the right, writing
 * through UserStore on the launcher's connection. The mode in m_mode (view, edit or add) is set by
 * SetMode and applied by ApplyMode. Applying a mode either unlocks the boxes or the list, relabels
 * the first two buttons, and in view mode refills the boxes from the current row through
 * lvwUsers_ItemClick. Each list row hides its Users id and row version text in data roles on the
 * login column. SaveUser and DeleteUser send that version with their writes, so a row changed
 * elsewhere is refused, reported and the list reloaded. LoadUsers always ends in view mode.
 */
#include "frmUsers.h"

#include "DbConnection.h"
#include "TextBoxHabits.h"

#include "PasswordHash.h"
#include "UserStore.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "forms/RecordBinding.h"
#include "db/UsersTable.h"
#include "modDBFunctionsBrindlow.h"
#include "platform/MessageBoxes.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace u = db::users;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// List columns: login and name, then one "X" column per right.
enum Column { LoginColumn = 0, NameColumn = 1, FirstRightColumn = 2 };

// One application right: its Users column, its list header, and the object name and caption of its
// check box. The order of kRights sets the list columns after Name and must match the order of
// rightBoxes() and of boxes[] in the constructor.
struct Right
{
    const QString& column; // in Users
    const char* header;
    const char* boxName;
    const char* boxCaption;
};

const Right kRights[] = {
    {u::admin, "Admin", "chkAdmin", "Admin"},
    {u::xwplus, "Xw+", "chkXwPlus", "XWPLUS"},
    {u::kelda, "Kelda", "chkKelda", "Kelda"},
    {u::zarn, "ZARN", "chkZARN", "ZARN"},
    {u::kirb, "KIRB", "chkKIRB", "KIRB"},
};

// Column widths in twips.
const int kColumnTwips[] = {1500, 1500, 800, 1000, 1000, 1000, 1000};

// Hidden data on each row's login column, read back through rowId and rowVersionText.
constexpr int kIdRole = Qt::UserRole;
constexpr int kVersionRole = Qt::UserRole + 1;

// A NULL value and zero both mean not granted; any other number, such as 1 or -1, grants the
// right.
bool granted(const QVariant& right)
{
    return !right.isNull() && right.toLongLong() != 0;
}

// The row version is kept as its text; statements bind the 8 bytes it stands for.
QByteArray versionBytes(const QString& text)
{
    // Skips the first two characters and decodes the rest as hex digits; an empty text gives an
    // empty array.
    return QByteArray::fromHex(text.mid(2).toLatin1());
}

} // namespace

frmUsers::frmUsers(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmUsers");
    setWindowTitle("User Maintenance");
    // No control box: Done is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lvwUsers = new QTreeWidget(this);
    lvwUsers->setObjectName("lvwUsers");
    lvwUsers->setRootIsDecorated(false);
    lvwUsers->setUniformRowHeights(true);
    lvwUsers->setAllColumnsShowFocus(true);
    lvwUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwUsers->setSortingEnabled(false);
    QStringList headers{"Login", "Name"};
    for (const Right& r : kRights)
        headers << QString::fromLatin1(r.header);
    lvwUsers->setHeaderLabels(headers);
    lvwUsers->header()->setStretchLastSection(false);
    int listWidth = 0;
    // Each column's width in twips is converted to pixels, and the sum sets the list's minimum
    // width so every column shows. The loop reads kColumnTwips at every header index, so each
    // right added to kRights needs a width entry too.
    for (int c = 0; c < headers.size(); ++c) {
        const int px = Twips::columnWidthTwips(lvwUsers, kColumnTwips[c]);
        lvwUsers->setColumnWidth(c, px);
        listWidth += px;
    }
    // Twice the frame width covers the border on both sides; the extra 4 pixels are slack.
    lvwUsers->setMinimumSize(listWidth + 2 * lvwUsers->frameWidth() + 4, 260);

    for (int i = 0; i < 2; ++i) {
        fraFrame[i] = new QGroupBox(this);
        fraFrame[i]->setObjectName(QString("fraFrame_%1").arg(i));
    }
    // The three boxes use label slots 0, 1 and 4; ValidateUserFields repeats this map to name an
    // empty field.
    const int labelIndex[3] = {0, 1, 4};
    const char* labelCaption[3] = {"Login", "Name", "Password"};
    // The password box has no width: the column holds its hash, not the password.
    const QString column[3] = {u::login, u::name, QString()};
    auto* fields = new QFormLayout;
    for (int i = 0; i < 3; ++i) {
        QLabel*& label = lblLabel[labelIndex[i]];
        label = new QLabel(QString::fromLatin1(labelCaption[i]), fraFrame[0]);
        label->setObjectName(QString("lblLabel_%1").arg(labelIndex[i]));
        txtText[i] = new QLineEdit(fraFrame[0]);
        txtText[i]->setObjectName(QString("txtText_%1").arg(i));
        // Login and Name are tied to their Users columns through forms::limitToColumn; the
        // password box is skipped because its column entry is empty.
        if (!column[i].isEmpty())
            forms::limitToColumn(txtText[i], u::table, column[i]);
        label->setBuddy(txtText[i]);
        TextBoxHabits::selectTextOnEntry(txtText[i]);
        TextBoxHabits::enterMovesToNextField(txtText[i]);
        fields->addRow(label, txtText[i]);
    }
    txtText[2]->setEchoMode(QLineEdit::Password);
    auto* frame0 = new QVBoxLayout(fraFrame[0]);
    frame0->addLayout(fields);
    // Follows the order of kRights, so box i takes the caption and name of right i.
    QCheckBox** boxes[] = {&chkAdmin, &chkXwPlus, &chkKelda, &chkZARN, &chkKIRB};
    for (size_t i = 0; i < std::size(kRights); ++i) {
        QCheckBox* c = new QCheckBox(QString::fromLatin1(kRights[i].boxCaption), fraFrame[0]);
        c->setObjectName(QString::fromLatin1(kRights[i].boxName));
        *boxes[i] = c;
        frame0->addWidget(c);
    }

    const char* captions[4] = {"&Add", "&Edit", "&Done", "De&lete"};
    auto* frame1 = new QGridLayout(fraFrame[1]);
    for (int i = 0; i < 4; ++i) {
        cmdCommand[i] = new QPushButton(QString::fromLatin1(captions[i]), fraFrame[1]);
        cmdCommand[i]->setObjectName(QString("cmdCommand_%1").arg(i));
        // No default button: Enter in the list or on a check box presses nothing.
        cmdCommand[i]->setAutoDefault(false);
        // Two rows of two: i = 0 Add at (0,0), 1 Edit at (0,1), 2 Done at (1,0), 3 Delete at
        // (1,1).
        frame1->addWidget(cmdCommand[i], i / 2, i % 2);
        connect(cmdCommand[i], &QPushButton::clicked, this, [this, i] { cmdCommand_Click(i); });
    }

    auto* all = new QGridLayout(this);
    all->addWidget(lvwUsers, 0, 0, 2, 1);
    all->addWidget(fraFrame[0], 0, 1);
    all->addWidget(fraFrame[1], 1, 1, Qt::AlignBottom);
    // The dialog takes the layout's size and cannot be resized.
    all->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* order[] = {txtText[0], txtText[1], txtText[2], chkAdmin, chkXwPlus, chkKelda, chkZARN, chkKIRB,
                        cmdCommand[0], cmdCommand[1], cmdCommand[2], cmdCommand[3], lvwUsers};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Both signals are needed: currentItemChanged covers keyboard moves, and itemClicked covers a
    // click on the row that is already current. lvwUsers_ItemClick ignores both outside view mode.
    connect(lvwUsers, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { lvwUsers_ItemClick(current); });
    connect(lvwUsers, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { lvwUsers_ItemClick(row); });

    // LoadUsers ends in view mode, so the window opens showing the first user, if there is one.
    LoadUsers();
}

int frmUsers::rowId(const QTreeWidgetItem* row)
{
    // A null row gives id 0, which SaveUser also uses for a new user.
    return row ? row->data(LoginColumn, kIdRole).toInt() : 0;
}

QString frmUsers::rowVersionText(const QTreeWidgetItem* row)
{
    return row ? row->data(LoginColumn, kVersionRole).toString() : QString();
}

QList<QCheckBox*> frmUsers::rightBoxes() const
{
    return {chkAdmin, chkXwPlus, chkKelda, chkZARN, chkKIRB};
}

void frmUsers::SetMode(int mode)
{
    m_mode = mode;
    ApplyMode();
}

// Disabled boxes take the window colour as their base in all three colour groups, and editable
// ones take white, so a locked box looks like part of the form.
void frmUsers::setBoxesEditable(bool editable)
{
    for (QLineEdit* box : txtText) {
        box->setEnabled(editable);
        QPalette p = box->palette();
        const QColor base = editable ? QColor(Qt::white) : palette().color(QPalette::Window);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(g, QPalette::Base, base);
        box->setPalette(p);
    }
}

void frmUsers::clearFields()
{
    for (QLineEdit* box : txtText)
        box->clear();
    for (QCheckBox* c : rightBoxes())
        c->setChecked(false);
}

void frmUsers::ApplyMode()
{
    // Adding starts from empty boxes, while editing keeps the current row's values already on
    // show. Either way the list is locked, so the current row cannot change under the edit.
    const bool editing = m_mode != ViewMode;
    if (m_mode == AddMode)
        clearFields();
    setBoxesEditable(editing);
    for (QCheckBox* c : rightBoxes())
        c->setEnabled(editing);
    lvwUsers->setEnabled(!editing);
    cmdCommand[0]->setText(editing ? "&Save" : "&Add");
    cmdCommand[1]->setText(editing ? "&Cancel" : "&Edit");
    cmdCommand[2]->setEnabled(!editing);

    // While editing, the Edit button is Cancel and stays usable, while Delete and Done are off.
    if (editing) {
        cmdCommand[1]->setEnabled(true);
        cmdCommand[3]->setEnabled(false);
        txtText[0]->setFocus();
        return;
    }
    // In view mode, Edit and Delete need at least one row.
    const bool any = lvwUsers->topLevelItemCount() > 0;
    cmdCommand[1]->setEnabled(any);
    cmdCommand[3]->setEnabled(any);
    if (!any) {
        // Nothing is selected, so nothing stays on show (not even a user just deleted).
        clearFields();
        return;
    }
    // setCurrentItem refills the boxes through its signal only when the current row changes. The
    // explicit call after it also refills them when a row was already current, such as after
    // Cancel.
    if (!lvwUsers->currentItem())
        lvwUsers->setCurrentItem(lvwUsers->topLevelItem(0));
    lvwUsers_ItemClick(lvwUsers->currentItem());
}

void frmUsers::lvwUsers_ItemClick(QTreeWidgetItem* row)
{
    // Outside view mode the boxes hold the user's input, which must not be overwritten.
    if (!row || m_mode != ViewMode)
        return;
    txtText[0]->setText(row->text(LoginColumn));
    txtText[1]->setText(row->text(NameColumn));
    // A stored password is never shown; the box stays empty, and empty keeps it when editing.
    txtText[2]->clear();
    const QList<QCheckBox*> boxes = rightBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(row->text(FirstRightColumn + i) == "X");
}

void frmUsers::LoadUsers()
{
    // Cleared before the read, so a failure leaves no stale rows behind.
    lvwUsers->clear();
    try {
        const QSqlDatabase conn = launcher::DbConnection();
        // Reads the id, login, name, every right in kRights order, and the row version column.
        QStringList columns{u::ID, u::login, u::name};
        for (const Right& r : kRights)
            columns << r.column;
        columns << db::kConcurTs;
        const db::RecordSet rs = UserStore::listed(conn, columns);
        QList<QTreeWidgetItem*> rows;
        for (int r = 0; r < rs.rowCount(); ++r) {
            auto* row = new QTreeWidgetItem;
            row->setText(LoginColumn, rs.value(r, u::login).toString());
            row->setText(NameColumn, rs.value(r, u::name).toString());
            for (int i = 0; i < int(std::size(kRights)); ++i)
                row->setText(FirstRightColumn + i, granted(rs.value(r, kRights[i].column)) ? "X" : "");
            row->setData(LoginColumn, kIdRole, rs.value(r, u::ID).toInt());
            // The version is kept as hex text through RowVersionToHex; versionBytes turns it back
            // into bytes for statements.
            row->setData(LoginColumn, kVersionRole,
                         modDBFunctionsBrindlow::RowVersionToHex(rs.value(r, db::kConcurTs)));
            rows << row;
        }
        lvwUsers->addTopLevelItems(rows);
    } catch (const db::DbError& e) {
        // The window stays usable: an empty list still lets the user add or leave.
        lvwUsers->clear();
        forms::showDbError(e, {forms::DbErrorForm::Description, {}, platform::Icon::None, {}});
    }
    // Runs after both success and failure, so every reload (after an insert, a conflict or a
    // delete) returns to view mode.
    SetMode(ViewMode);
}

bool frmUsers::ValidateUserFields()
{
    // The trimmed texts are written back, so the saved and the shown values match; the password is
    // trimmed too before it is hashed.
    for (QLineEdit* box : txtText)
        box->setText(box->text().trimmed());
    const int labelIndex[3] = {0, 1, 4};
    for (int i = 0; i < 3; ++i) {
        // While editing, an empty password box keeps the stored password.
        if (i == 2 && m_mode == EditMode)
            continue;
        if (txtText[i]->text().isEmpty()) {
            // Names the field by its label, e.g. "Name is a required field."
            platform::msgBox(lblLabel[labelIndex[i]]->text() + " is a required field.", Buttons::Ok, Icon::Exclamation);
            txtText[i]->setFocus();
            return false;
        }
    }
    return true;
}

void frmUsers::showConcurrencyMessage()
{
    forms::showConflict(forms::Guarded::Users);
}

void frmUsers::showDuplicateLogin()
{
    platform::msgBox("A user with this login already exists.\nPlease change it and save again.", Buttons::Ok,
                     Icon::Exclamation, "Invalid Login");
    txtText[0]->setFocus();
    txtText[0]->selectAll();
}

bool frmUsers::SaveUser()
{
    if (!ValidateUserFields())
        return false;
    const QString login = txtText[0]->text();
    const QString name = txtText[1]->text();
    const QString password = txtText[2]->text();
    // The list is locked while editing, so its current row is the one whose values were loaded
    // into the boxes.
    QTreeWidgetItem* row = m_mode == EditMode ? lvwUsers->currentItem() : nullptr;
    if (m_mode == EditMode && !row)
        return false;
    // Passed to loginTaken as well; it is 0 when adding.
    const int id = row ? rowId(row) : 0;

    const QSqlDatabase conn = launcher::DbConnection();
    try {
        QStringList columns{u::login, u::name};
        QVariantList values{login, name};
        // With an empty password the column is left out, so the stored hash stays. When adding,
        // ValidateUserFields has already refused an empty password.
        if (!password.isEmpty()) {
            columns << u::password;
            values << PasswordHash::hash(password);
        }
        for (int i = 0; i < int(std::size(kRights)); ++i) {
            columns << kRights[i].column;
            // Each right is written as 1 or 0, in kRights order.
            values << (rightBoxes()[i]->isChecked() ? 1 : 0);
        }

        if (m_mode == EditMode) {
            // Checked before the login test, so a row changed elsewhere is reported as a conflict
            // rather than as a login clash.
            const QByteArray version = versionBytes(rowVersionText(row));
            if (!UserStore::unchanged(conn, id, version)) {
                showConcurrencyMessage();
                // The reload replaces the list and returns to view mode, so the typed values are
                // dropped.
                LoadUsers();
                return false;
            }
            if (UserStore::loginTaken(conn, login, id)) {
                showDuplicateLogin();
                return false;
            }
            // The version is checked again by the write itself: the row may change in between.
            const std::optional<QByteArray> newVersion = UserStore::update(conn, id, version, columns, values);
            // No new version means the write matched no row with the version read.
            if (!newVersion) {
                showConcurrencyMessage();
                LoadUsers();
                return false;
            }
            // The row keeps its place until the next reload.
            row->setText(LoginColumn, login);
            row->setText(NameColumn, name);
            for (int i = 0; i < int(std::size(kRights)); ++i)
                row->setText(FirstRightColumn + i, rightBoxes()[i]->isChecked() ? "X" : "");
            // Keeps the new version, so a second edit without a reload passes the check.
            row->setData(LoginColumn, kVersionRole, modDBFunctionsBrindlow::RowVersionToHex(*newVersion));
            return true;
        }

        if (UserStore::loginTaken(conn, login, 0)) {
            showDuplicateLogin();
            return false;
        }
        // The reload gives the new row its id and version in the list, which later edits and
        // deletes need. It also leaves view mode set already.
        UserStore::insert(conn, columns, values);
        LoadUsers();
        return true;
    } catch (const std::exception& e) {
        // A second log-in written elsewhere between the check and the write is refused by the
        // database; any other failure is shown as it is.
        bool duplicate = false;
        // The check can throw too; its failure is swallowed so the first error is the one shown.
        try {
            duplicate = UserStore::loginTaken(conn, login, id);
        } catch (const std::exception&) {
        }
        if (duplicate) {
            showDuplicateLogin();
        } else {
            // Database errors get the database error box; any other exception is shown by its
            // what() text.
            if (const auto* dbError = dynamic_cast<const db::DbError*>(&e))
                forms::showDbError(*dbError, {forms::DbErrorForm::Description, {}, platform::Icon::None, {}});
            else
                platform::msgBox(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }
}

void frmUsers::DeleteUser()
{
    QTreeWidgetItem* row = lvwUsers->currentItem();
    if (!row)
        return;
    // Only Yes goes on to the deletion.
    if (platform::msgBox("Are you sure you want to delete user " + row->text(LoginColumn), Buttons::YesNo, Icon::None,
                         "Confirm Delete", 1)
        != Answer::Yes)
        return;
    try {
        const QSqlDatabase conn = launcher::DbConnection();
        // False means the row was changed or removed since the list was read. The list is reloaded
        // below in every case, including after an error.
        if (!UserStore::remove(conn, rowId(row), versionBytes(rowVersionText(row))))
            showConcurrencyMessage();
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::Description, {}, platform::Icon::None, {}});
    }
    LoadUsers();
}

void frmUsers::cmdCommand_Click(int index)
{
    // reject() and the Enter key can ask for a button that is disabled. The enabled check makes
    // those calls do nothing, just like a click on a disabled button.
    if (index < 0 || index > 3 || !cmdCommand[index]->isEnabled())
        return;
    switch (index) {
    case 0:
        // The mode leaves add or edit only when SaveUser succeeds, so a refused save keeps the
        // input for correction.
        if (m_mode == ViewMode)
            SetMode(AddMode);
        else if (SaveUser())
            SetMode(ViewMode);
        break;
    case 1:
        // Cancel writes nothing; view mode shows the selected row again.
        SetMode(m_mode == ViewMode ? EditMode : ViewMode);
        break;
    case 2:
        // Set before done() so that closeEvent accepts any close that follows.
        m_unloading = true;
        done(QDialog::Accepted);
        break;
    case 3:
        if (m_mode == ViewMode)
            DeleteUser();
        break;
    }
}

void frmUsers::reject()
{
    // In view mode Esc starts an edit of the current row; while adding or editing it cancels.
    cmdCommand_Click(1);
}

void frmUsers::keyPressEvent(QKeyEvent* event)
{
    // Keys other than Enter keep their usual handling.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter presses only an enabled push button that holds the focus; anywhere else it is
    // swallowed.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
        button->click();
}

void frmUsers::closeEvent(QCloseEvent* event)
{
    // The close box is Done, and like Done it works in view mode alone.
    if (!m_unloading && cmdCommand[2]->isEnabled()) {
        m_unloading = true;
        setResult(QDialog::Accepted);
    }
    event->setAccepted(m_unloading);
}
