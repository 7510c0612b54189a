#pragma once
#include "AppointmentData.h"

#include "db/DbError.h"

#include <QAbstractTableModel>
#include <QDate>
#include <optional>

// The appointment book's grid: the appointments of one day (Today view) or of every day (All
// view), one row each, and below them an empty row that a new appointment is typed into. What is
// typed is written to the database at once.
class AppointmentsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { DateColumn, TimeColumn, TypeColumn, NotesColumn, VersionColumn, ColumnCount };

    explicit AppointmentsModel(QObject* parent = nullptr);

    // Today view of a day, or the All view; reads the rows again.
    void setView(bool all, const QDate& selectedDate);
    bool allView() const { return m_all; }
    QDate selectedDate() const { return m_selected; }
    // Reads the view's rows again (new rows take their place by date and time). Throws db::DbError.
    void reload();

    // Stored appointments (the empty row below them not counted).
    int storedCount() const { return int(m_rows.size()); }
    const AppointmentData::Appointment& appointment(int row) const { return m_rows[row]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes the cell's row at once: an edit of the empty row stores a new appointment, which keeps
    // its place, so that the next cell typed goes into the same appointment; a new empty row
    // follows below it. False when the text is refused (refused() tells why) or the database did
    // not take it (writeFailed() tells what happened; the rows are as before the edit).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // What is wrong with a text for a cell of the column, or nothing when the cell takes it.
    static QString refusal(int column, const QString& text);
    // Deletes a stored appointment. False, with nothing deleted, when another workstation changed
    // or deleted it since it was read. Throws db::DbError. The caller reads the rows again.
    bool deleteAppointment(int row);

    // Why a write did not go through.
    struct WriteFailure
    {
        bool changedMeanwhile = false; // someone else changed or deleted the row since it was read
        std::optional<db::DbError> error; // the database refused the write
    };

signals:
    // A text a cell cannot take, with the reason from refusal().
    void refused(const QString& why);
    // The database did not take a write.
    void writeFailed(const AppointmentsModel::WriteFailure& failure);

private:
    bool write(int row, AppointmentData::Appointment changed);

    bool m_all = false;
    QDate m_selected;
    QList<AppointmentData::Appointment> m_rows;
};
