/*
 * Shows the appointments of one day, or of every day, as a table model, with one more empty row at
 * the bottom for typing a new appointment. setView and reload read the rows through
 * AppointmentData::read. setData checks the typed text, changes a copy of the row and hands it to
 * write, which inserts or updates and reports problems through the refused and writeFailed
 * signals. The version column shows the row version in hex and cannot be edited.
 */
#include "AppointmentsModel.h"

#include "AppointmentLists.h"
#include "Xwdeclr.h"
#include "modDBFunctionsBrindlow.h"

namespace {
// This is the longest description that refusal accepts.
constexpr int kNotesLength = 255;
} // namespace

AppointmentsModel::AppointmentsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void AppointmentsModel::setView(bool all, const QDate& selectedDate)
{
    m_all = all;
    m_selected = selectedDate;
    reload();
}

void AppointmentsModel::reload()
{
    // The rows are read before the reset starts, so a database error thrown by read leaves the
    // model as it was.
    QList<AppointmentData::Appointment> rows = AppointmentData::read(Xwdeclr::DbConnection(), m_all ? QDate() : m_selected);
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int AppointmentsModel::rowCount(const QModelIndex& parent) const
{
    // The one extra row is the empty row where a new appointment is typed.
    return parent.isValid() ? 0 : int(m_rows.size()) + 1;
}

int AppointmentsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AppointmentsModel::data(const QModelIndex& index, int role) const
{
    // The new-appointment row and roles other than display and edit have no data.
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const AppointmentData::Appointment& ap = m_rows[index.row()];
    switch (index.column()) {
    case DateColumn: return AppointmentLists::dateText(ap.date);
    case TimeColumn: return ap.time;
    case TypeColumn: return ap.type.isNull() ? QString() : ap.type.toString();
    case NotesColumn: return ap.notes;
    case VersionColumn: return modDBFunctionsBrindlow::RowVersionToHex(ap.version);
    }
    return {};
}

QVariant AppointmentsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section < m_rows.size() ? QVariant() : QVariant(QStringLiteral("*"));
    switch (section) {
    case DateColumn: return QStringLiteral("Date");
    case TimeColumn: return QStringLiteral("Time");
    case TypeColumn: return QStringLiteral("Type");
    case NotesColumn: return QStringLiteral("     Appointment Description");
    case VersionColumn: return QStringLiteral("concur_ts");
    }
    return {};
}

Qt::ItemFlags AppointmentsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The cells of the new-appointment row are editable too, which is how a new appointment
    // starts.
    if (index.isValid() && index.column() != VersionColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

QString AppointmentsModel::refusal(int column, const QString& text)
{
    const QString t = text.trimmed();
    switch (column) {
    case DateColumn:
        if (!AppointmentLists::readDate(t).isValid())
            return QStringLiteral("Date: \"%1\" is not a date (month/day/year).").arg(text);
        break;
    case TimeColumn:
        // The time must equal a list entry exactly, so "09:00 AM" and "9:00 am" are refused, while
        // an empty time is allowed.
        if (!t.isEmpty() && !AppointmentLists::times().contains(t))
            return QStringLiteral("Time: \"%1\" is not a time of the list (12:00 AM to 11:45 PM).").arg(text);
        break;
    case TypeColumn:
        // The type must be one digit below TypeCount, or empty for no type: "7" and "12" are
        // refused.
        if (bool ok = false; !t.isEmpty() && (t.size() != 1 || t.toInt(&ok) >= AppointmentLists::TypeCount || !ok))
            return QStringLiteral("Type: \"%1\" is not a type from 0 to %2.").arg(text).arg(AppointmentLists::TypeCount - 1);
        break;
    case NotesColumn:
        // The length is that of the untrimmed text, which is also what gets stored.
        if (text.size() > kNotesLength)
            return QStringLiteral("     Appointment Description: longer than %1 characters.").arg(kNotesLength);
        break;
    }
    return {};
}

bool AppointmentsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() == VersionColumn)
        return false;
    const QString text = value.toString();
    // An editor left without a change writes nothing.
    if (index.row() < m_rows.size() && text == data(index, Qt::EditRole).toString())
        return true;
    if (const QString why = refusal(index.column(), text); !why.isEmpty()) {
        emit refused(why);
        return false;
    }
    // Edits go to a copy, so m_rows changes only once the database write has succeeded.
    AppointmentData::Appointment changed = index.row() < m_rows.size() ? m_rows[index.row()] : AppointmentData::Appointment();
    const QString t = text.trimmed();
    switch (index.column()) {
    case DateColumn:
        changed.date = AppointmentLists::readDate(t);
        break;
    case TimeColumn:
        changed.time = t;
        break;
    case TypeColumn:
        changed.type = t.isEmpty() ? QVariant() : QVariant(t.toInt());
        break;
    case NotesColumn:
        changed.notes = text;
        break;
    }
    // A row written in the Today view lands on the chosen day; a new row of the All view whose
    // Date cell is still empty too.
    if (!m_all || !changed.date.isValid())
        changed.date = m_selected;
    return write(index.row(), changed);
}

bool AppointmentsModel::write(int row, AppointmentData::Appointment changed)
{
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        if (row >= m_rows.size()) {
            // insert fills in the key and row version of changed before it is appended.
            AppointmentData::insert(conn, changed);
            // The row typed into stays where the grid's cursor is; the new empty row comes below
            // it. Inserting at the cursor's row would move the cursor onto the empty row, and the
            // next cell would start another appointment.
            beginInsertRows({}, row + 1, row + 1);
            m_rows.append(changed);
            endInsertRows();
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            // The "*" moves from row to row + 1.
            emit headerDataChanged(Qt::Vertical, row, row + 1);
            return true;
        }
        if (!AppointmentData::update(conn, changed)) {
            // The first value is true when the row was changed or deleted by someone else, in
            // which case there is no database error.
            emit writeFailed({true, std::nullopt});
            return false;
        }
        m_rows[row] = changed;
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        return true;
    } catch (const db::DbError& e) {
        emit writeFailed({false, e});
        return false;
    }
}

bool AppointmentsModel::deleteAppointment(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    // Only the database row is deleted, matched on its version; m_rows is left as it is.
    return AppointmentData::remove(Xwdeclr::DbConnection(), m_rows[row]);
}
