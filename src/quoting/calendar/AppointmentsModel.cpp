#include "AppointmentsModel.h"

#include "AppointmentLists.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "modDBFunctionsBrindlow.h"
#include "platform/MessageBoxes.h"

#include <QTimer>

namespace {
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
    QList<AppointmentData::Appointment> rows = AppointmentData::read(Xwdeclr::DbConnection(), m_all ? QDate() : m_selected);
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void AppointmentsModel::reloadShowingFailure()
{
    try {
        reload();
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

int AppointmentsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + 1;
}

int AppointmentsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AppointmentsModel::data(const QModelIndex& index, int role) const
{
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
        if (!t.isEmpty() && !AppointmentLists::times().contains(t))
            return QStringLiteral("Time: \"%1\" is not a time of the list (12:00 AM to 11:45 PM).").arg(text);
        break;
    case TypeColumn:
        if (bool ok = false; !t.isEmpty() && (t.size() != 1 || t.toInt(&ok) >= AppointmentLists::TypeCount || !ok))
            return QStringLiteral("Type: \"%1\" is not a type from 0 to %2.").arg(text).arg(AppointmentLists::TypeCount - 1);
        break;
    case NotesColumn:
        if (text.size() > kNotesLength)
            return QStringLiteral("     Appointment Description: longer than %1 characters.").arg(kNotesLength);
        break;
    }
    return {};
}

void AppointmentsModel::tellRefusal(const QString& why)
{
    platform::msgBox(why, platform::Buttons::Ok, platform::Icon::Exclamation);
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
        tellRefusal(why);
        return false;
    }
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
            AppointmentData::insert(conn, changed);
            beginInsertRows({}, row, row);
            m_rows.append(changed);
            endInsertRows();
            return true;
        }
        if (!AppointmentData::update(conn, changed)) {
            failLater(forms::conflictText(forms::Guarded::Appointments));
            return false;
        }
        m_rows[row] = changed;
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        return true;
    } catch (const db::DbError& e) {
        failLater(forms::dbErrorText(e, forms::DbErrorForm::NumberDashDescription));
        return false;
    }
}

void AppointmentsModel::failLater(const QString& message)
{
    // The grid's editor is still handing over its text: neither a message box, which takes its
    // focus and makes it hand over again, nor a reset of its rows may come before it has let go.
    QTimer::singleShot(0, this, [this, message] {
        platform::msgBox(message);
        reloadShowingFailure();
        emit reloadedAfterFailure();
    });
}

bool AppointmentsModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size())
        return false;
    bool allGone = true;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        for (int r = row; r < row + count; ++r)
            allGone = AppointmentData::remove(conn, m_rows[r]) && allGone;
        if (!allGone)
            forms::showConflict(forms::Guarded::Appointments);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        allGone = false;
    }
    reloadShowingFailure();
    return allGone;
}
