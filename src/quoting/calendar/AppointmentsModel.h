#pragma once
#include "AppointmentData.h"

#include <QAbstractTableModel>
#include <QDate>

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
    // Writes the cell's row at once: an edit of the empty row stores a new appointment. False when
    // the text is refused (the reason is shown at once) or the database did not take it: then,
    // once the grid's editor has let go, the reason is shown, the rows are read again and
    // reloadedAfterFailure() follows.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // What is wrong with a text for a cell of the column, or nothing when the cell takes it.
    static QString refusal(int column, const QString& text);
    // Shows what refusal() found.
    static void tellRefusal(const QString& why);
    // Deletes stored appointments, then reads the rows again.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

signals:
    void reloadedAfterFailure();

private:
    bool write(int row, AppointmentData::Appointment changed);
    void reloadShowingFailure();
    void failLater(const QString& message);

    bool m_all = false;
    QDate m_selected;
    QList<AppointmentData::Appointment> m_rows;
};
