#pragma once
#include "DbErrorBox.h"
#include "db/RecordSet.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QRadioButton;
class QWidget;

namespace db {
class DbError;
struct Column;
struct Table;
}

namespace forms {

// A box whose text its column cannot take; description names the box.
struct BadBox
{
    QWidget* box = nullptr;
    QString description;
};

// How a box shows its column's value and how its text goes back into the column. read throws
// BadBox; caption names the box in that message.
struct Format
{
    std::function<QString(const QVariant& value)> show;
    std::function<QVariant(const QString& text, const db::Column& column, const QString& caption)> read;
};

// The value as stored, null as empty; the text goes back as it is.
Format text();

enum class Sign { Any, NotNegative };
// A number: an optional sign and "$", thousands commas, a decimal point, blanks around it. A text
// that is no such number, an infinite one, one beyond the column's range, or a negative one
// where the meaning cannot be negative is refused. show formats a stored number for the box.
Format number(std::function<QString(double)> show, Sign sign);
// The same check for a number a window reads by rules of its own.
double checkedNumber(double value, const QString& typed, const db::Column& column, const QString& caption,
                     Sign sign, QWidget* box);

enum class NullShows { Unchecked, AsBefore };
// A check box: a stored non-zero number checks it; it stores 1 or 0. A null unchecks the box or
// leaves it as it was.
Format checkBox(NullShows null = NullShows::Unchecked);

// An option group: radio buttons of which the one chosen stands for the column's value.
struct Options
{
    // The button the stored value (or, where a group reads more than its column, the row) selects;
    // -1 for none. May throw std::exception for a value the group has no button for. Empty: the
    // window shows the group itself.
    std::function<int(const QVariant& value, const db::RecordSet& row)> show;
    // What choosing the button at that index stores; empty when the chosen function writes the row.
    std::function<QVariant(int index)> value;
    // Run when the clerk clicks a button, and after the row's value selected one.
    std::function<void(int index)> chosen;
};
// The button's index stored as a number; nothing stored selects none, a number outside the group
// is refused (std::out_of_range).
int indexOption(const QVariant& value, int count);
// No button of the group chosen; writes nothing.
void clearOptions(const QList<QRadioButton*>& group);

// The values a window's boxes give, by column.
class Row
{
public:
    void set(const QString& column, const QVariant& value);
    QVariant value(const QString& column) const;
    const QStringList& columns() const { return m_columns; }
    const QVariantList& values() const { return m_values; }

private:
    QStringList m_columns;
    QVariantList m_values;
};

// A box takes by typing or pasting no more characters than the column's width in the schema
// registry allows.
void limitToColumn(QWidget* box, const QString& table, const QString& column);

// The boxes of a record window bound to the columns of one row: the binding table. Typing limits
// come from the columns' widths in the schema registry; the row is read by key, every box is
// checked before anything is written, and the write goes through the versioned write, so a row
// another workstation changed since it was read is never overwritten.
class RecordBinding
{
public:
    explicit RecordBinding(const QString& table);

    // box is a QLineEdit, a QPlainTextEdit, a QComboBox (its text), a QLabel or a QCheckBox (with
    // checkBox()); caption names it in messages.
    void bind(QWidget* box, const QString& column, Format format = text(), const QString& caption = {});
    // A box that shows its column and gives nothing to a write.
    void bindShown(QWidget* box, const QString& column, Format format = text());
    // An option group; a group with no button chosen gives nothing to a write.
    void bindOptions(const QList<QRadioButton*>& group, const QString& column, Options options);
    // Option groups and check boxes write their value into record() as the clerk chooses it, and
    // read() leaves them out: for windows whose record holds every choice as it is made.
    void writeChoicesAtOnce() { m_choicesAtOnce = true; }

    // Reads the row with that key (without one, the first row by key) into the boxes. False when
    // there is no such row: the boxes stay as they are, and a save reports the row as changed.
    bool load(const QSqlDatabase& db, const QVariant& key = {});

    // Every bound box's value. Throws BadBox, naming the box, for the first box that holds none;
    // every edit stays (readOrReport() tells the clerk).
    Row read();

    // Writes the row when nobody changed it since it was read, and keeps its new version. False,
    // with nothing written, when somebody did. Throws db::DbError when the database refused it.
    // After either the window tells the clerk and reads the row again.
    bool write(const QSqlDatabase& db, const Row& row);

    // Shows record() in the boxes, in the order they were bound. Throws what a format throws.
    void show();

    QVariant key() const { return m_key; }
    QByteArray version() const { return m_version; }
    const db::RecordSet& record() const { return m_record; }
    // The record itself, for a window that reads it by other means or writes it by its own rules.
    db::RecordSet& record() { return m_record; }

    // How a bound window words a database error.
    static DbErrorBox databaseErrorBox();

private:
    struct Field
    {
        QWidget* box;
        QString column;
        Format format;
        QString caption;
        bool shownOnly = false;
        QList<QRadioButton*> group; // an option group instead of a box
        Options options;
    };
    const db::Column& column(const QString& name) const;
    void writeChoice(const QString& column, const QVariant& value);

    const db::Table& m_table;
    std::vector<Field> m_fields;
    db::RecordSet m_record;
    QVariant m_key;
    QByteArray m_version;
    bool m_choicesAtOnce = false;
};

} // namespace forms
