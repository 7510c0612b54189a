/*
 * Binds a window's widgets to the columns of one schema table. load selects a row and show fills
 * each bound box through its Format; read turns the boxes back into a Row, and write stores that
 * row guarded by the version captured at load. A Format pairs a show function with a read function
 * that may throw BadBox; read fills in the failing box before rethrowing, so reportBadBox can
 * focus it. Check boxes and option groups can instead write their choice straight into the loaded
 * record as they toggle, and read then skips them. Unknown tables or columns raise db::DbError.
 */
#include "RecordBinding.h"
#include "DbErrorBox.h"

#include "TextBoxHabits.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/VersionedWrite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace forms {

namespace {

// Reads any bound widget as text: a check box gives "1" or "0", and an unknown widget gives empty
// text.
QString boxText(const QWidget* box)
{
    if (auto* le = qobject_cast<const QLineEdit*>(box))
        return le->text();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(box))
        return pe->toPlainText();
    if (auto* cb = qobject_cast<const QComboBox*>(box))
        return cb->currentText();
    if (auto* lb = qobject_cast<const QLabel*>(box))
        return lb->text();
    if (auto* ch = qobject_cast<const QCheckBox*>(box))
        return ch->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

void setBoxText(QWidget* box, const QString& text)
{
    // The reverse of boxText. A non-editable combo box selects the item with matching text, or no
    // item (index -1) when no item matches.
    if (auto* le = qobject_cast<QLineEdit*>(box))
        le->setText(text);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(box))
        pe->setPlainText(text);
    else if (auto* cb = qobject_cast<QComboBox*>(box); cb && cb->isEditable())
        cb->setEditText(text);
    else if (cb)
        cb->setCurrentIndex(cb->findText(text));
    else if (auto* lb = qobject_cast<QLabel*>(box))
        lb->setText(text);
    else if (auto* ch = qobject_cast<QCheckBox*>(box); ch && !text.isEmpty()) // empty: as it was
        ch->setChecked(text != QLatin1String("0"));
}


// What a number column holds. Real columns keep to single precision's range: the program keeps
// rates, factors and amounts in single precision where the old program did.
std::pair<double, double> columnRange(const db::Column& c)
{
    // Integer types use their exact bounds. Every other type gets plus or minus the largest float,
    // so 1e39 is out of range for a real column.
    switch (c.type) {
    case db::ColumnType::SmallInt: return {-32768.0, 32767.0};
    case db::ColumnType::Integer:
    case db::ColumnType::AutoKey: return {-2147483648.0, 2147483647.0};
    case db::ColumnType::BigInt: return {-9.2233720368547758e18, 9.2233720368547758e18};
    default: return {-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())};
    }
}

const db::Table& tableNamed(const QString& name)
{
    const db::Table* t = db::findTable(name);
    if (!t)
        throw db::DbError(-1, "No table " + name + " in the schema");
    return *t;
}

} // namespace

Format text()
{
    // Plain text in both directions: the column and caption are ignored, so no range or form check
    // is made.
    return {[](const QVariant& v) { return v.toString(); },
            [](const QString& t, const db::Column&, const QString&) { return QVariant(t); }};
}

Format checkBox(NullShows null)
{
    return {[null](const QVariant& v) {
                // A null shows as unchecked only when asked to. Otherwise the empty text leaves
                // the box as it was, since setBoxText ignores empty text for a check box.
                if (v.isNull())
                    return null == NullShows::Unchecked ? QStringLiteral("0") : QString();
                return v.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
            },
            [](const QString& t, const db::Column&, const QString&) { return QVariant(t == QLatin1String("1") ? 1 : 0); }};
}

void clearOptions(const QList<QRadioButton*>& group)
{
    for (QRadioButton* o : group) {
        // An auto-exclusive button cannot be unchecked directly, so exclusivity is lifted for the
        // uncheck and then put back.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

int indexOption(const QVariant& v, int count)
{
    // Null or empty text means no option. Anything else must be a whole number in [0, count): with
    // count 3, "2" and " 2.0 " give 2, while "3" or "1.5" throw std::out_of_range.
    if (v.isNull() || v.toString().isEmpty())
        return -1;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || d != std::floor(d) || d < 0 || d >= count)
        throw std::out_of_range("code outside its list");
    return int(d);
}

double checkedNumber(double value, const QString& typed, const db::Column& column, const QString& caption, Sign sign,
                     QWidget* box)
{
    const auto [low, high] = columnRange(column);
    // NaN and infinities fail isfinite and count as out of range, as do values past the column's
    // bounds; for example, 40000 in a SmallInt column is out of range.
    if (!std::isfinite(value) || value < low || value > high)
        throw BadBox{box, QStringLiteral("%1: \"%2\" is out of range.").arg(caption, typed)};
    if (sign == Sign::NotNegative && value < 0)
        throw BadBox{box, QStringLiteral("%1: \"%2\" cannot be negative.").arg(caption, typed)};
    return value;
}

Format number(std::function<QString(double)> show, Sign sign)
{
    Format f;
    f.show = [show](const QVariant& v) { return show(v.toDouble()); };
    f.read = [sign](const QString& t, const db::Column& column, const QString& caption) {
        // Accepts an optional sign, an optional dollar sign, then digits with commas after the
        // first digit and an optional decimal part, or a bare fraction. "-$1,234.5", "+.5" and
        // "12." pass; "$", "1e5" and "(5)" fail.
        static const QRegularExpression form(QStringLiteral(R"(^[-+]?\$?(\d[\d,]*\.?\d*|\.\d+)$)"));
        const QString trimmed = t.trimmed();
        if (!form.match(trimmed).hasMatch())
            throw BadBox{nullptr, QStringLiteral("%1: \"%2\" is not a number.").arg(caption, t)};
        QString plain = trimmed;
        // Dollar signs and commas are dropped before conversion, so "$1,234.5" becomes 1234.5. The
        // error texts still quote what was typed, untrimmed.
        plain.remove(QLatin1Char('$')).remove(QLatin1Char(','));
        return QVariant(checkedNumber(plain.toDouble(), t, column, caption, sign, nullptr));
    };
    return f;
}

namespace {
qsizetype indexOf(const QStringList& columns, const QString& column)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

void limitToColumn(QWidget* box, const QString& table, const QString& column)
{
    const db::Column* c = tableNamed(table).column(column);
    if (!c)
        throw db::DbError(-1, "No column " + column + " in " + table);
    TextBoxHabits::limitTyping(box, c->size);
}

void Row::set(const QString& column, const QVariant& value)
{
    // Columns match without case. Setting "Name" after "NAME" replaces the value and keeps the
    // first spelling, while a new column is appended, so columns stay in the order they were first
    // set.
    const qsizetype i = indexOf(m_columns, column);
    if (i >= 0) {
        m_values[i] = value;
    } else {
        m_columns << column;
        m_values << value;
    }
}

QVariant Row::value(const QString& column) const
{
    const qsizetype i = indexOf(m_columns, column);
    // A column that was never set throws rather than giving an empty value.
    if (i < 0)
        throw db::DbError(-1, "No value for " + column);
    return m_values[i];
}

// Throws db::DbError when the table is not in the schema.
RecordBinding::RecordBinding(const QString& table)
    : m_table(tableNamed(table))
{
}

const db::Column& RecordBinding::column(const QString& name) const
{
    const db::Column* c = m_table.column(name);
    if (!c)
        throw db::DbError(-1, "No column " + name + " in " + m_table.name);
    return *c;
}

void RecordBinding::writeChoice(const QString& column, const QVariant& value)
{
    // Writes only when choices go straight into the record and a record is loaded; otherwise the
    // choice waits for read.
    if (m_choicesAtOnce && !m_record.isEmpty())
        m_record.setValue(column, value);
}

void RecordBinding::bind(QWidget* box, const QString& column, Format format, const QString& caption)
{
    const db::Column& c = this->column(column);
    // Only what the clerk types into is limited.
    if (qobject_cast<QLineEdit*>(box) || qobject_cast<QPlainTextEdit*>(box))
        TextBoxHabits::limitTyping(box, c.size);
    // Each toggle writes 1 or 0 into the loaded record at once, when that mode is on (see
    // writeChoice).
    if (auto* check = qobject_cast<QCheckBox*>(box))
        QObject::connect(check, &QCheckBox::toggled, check,
                         [this, name = c.name](bool on) { writeChoice(name, on ? 1 : 0); });
    // The caption defaults to the widget's object name, and it is the name that BadBox messages
    // give.
    m_fields.push_back({box, c.name, std::move(format), caption.isEmpty() ? box->objectName() : caption, false, {}, {}});
}

void RecordBinding::bindShown(QWidget* box, const QString& column, Format format)
{
    // A shown-only field is filled by show but skipped by read, so it is never written.
    m_fields.push_back({box, this->column(column).name, std::move(format), box->objectName(), true, {}, {}});
}

void RecordBinding::bindOptions(const QList<QRadioButton*>& group, const QString& column, Options options)
{
    // A group has no single box or format; the field keeps the buttons and their Options.
    Field f{nullptr, this->column(column).name, {}, {}, false, group, options};
    for (int i = 0; i < group.size(); ++i) {
        if (options.value)
            QObject::connect(group[i], &QRadioButton::toggled, group[i], [this, name = f.column, value = options.value, i](bool on) {
                if (on)
                    writeChoice(name, value(i));
            });
        if (options.chosen)
            QObject::connect(group[i], &QRadioButton::clicked, group[i], [chosen = options.chosen, i] { chosen(i); });
    }
    m_fields.push_back(std::move(f));
}

void RecordBinding::show()
{
    for (const Field& f : m_fields) {
        const QVariant v = m_record.value(f.column);
        if (f.group.isEmpty()) {
            // A box with no show function gets the value's plain text.
            setBoxText(f.box, f.format.show ? f.format.show(v) : v.toString());
            continue;
        }
        if (!f.options.show)
            continue; // the window shows the group by rules of its own
        // options.show maps the value to a button and may look at the whole record. It returns -1
        // to leave the group's current choice standing.
        const int option = f.options.show(v, m_record);
        if (option < 0)
            continue;
        f.group[option]->setChecked(true);
        if (f.options.chosen)
            f.options.chosen(option);
    }
}

DbErrorBox RecordBinding::databaseErrorBox()
{
    // A bound window words a database error as the number, then "Database", then the description,
    // under the exclamation icon.
    return {DbErrorForm::NumberSourceDescription, {}, platform::Icon::Exclamation, QStringLiteral("Database")};
}

bool RecordBinding::load(const QSqlDatabase& db, const QVariant& key)
{
    // The table and key names are quoted for the connection, and the key value goes in as a bound
    // parameter.
    const QString from = "SELECT * FROM " + db::quoteName(db, m_table.name);
    const QString k = db::quoteName(db, m_table.key);
    // A null key selects the table ordered by key, rather than the one keyed row.
    m_record = key.isNull() ? db::select(db, from + " ORDER BY " + k) : db::select(db, from + " WHERE " + k + " = ?", {key});
    if (m_record.isEmpty()) {
        // Nothing to write back into.
        m_key = QVariant();
        m_version.clear();
        return false;
    }
    // The key and version come from the record, so write aims at the row as loaded; a table
    // without a version column keeps an empty version.
    m_key = m_record.value(m_table.key);
    m_version = m_table.concurTs ? m_record.value(db::kConcurTs).toByteArray() : QByteArray();
    // show runs only after the key and version are set.
    show();
    return true;
}

Row RecordBinding::read()
{
    Row row;
    for (const Field& f : m_fields) {
        // Shown-only fields are left out of the row. So are check boxes and groups in
        // choices-at-once mode, since their choice is already in the record.
        if (f.shownOnly || (m_choicesAtOnce && (!f.group.isEmpty() || qobject_cast<QCheckBox*>(f.box))))
            continue;
        if (!f.group.isEmpty()) {
            // A group with no checked button adds no value for its column.
            for (int i = 0; i < f.group.size(); ++i)
                if (f.group[i]->isChecked() && f.options.value)
                    row.set(f.column, f.options.value(i));
            continue;
        }
        try {
            // Each format reads the box's text against its schema column, which supplies the range
            // and size.
            row.set(f.column, f.format.read(boxText(f.box), *m_table.column(f.column), f.caption));
        } catch (BadBox& bad) {
            // Number formats throw with no box, so the field's box is filled in here for
            // reportBadBox to focus. The first bad box stops the whole read.
            if (!bad.box)
                bad.box = f.box;
            throw;
        }
    }
    return row;
}

bool RecordBinding::write(const QSqlDatabase& db, const Row& row)
{
    // db::updateVersioned gives no result when the write does not go through against the loaded
    // version; this method then returns false, which saveOrShowFailure shows as a conflict.
    const auto written = db::updateVersioned(db, m_table.name, m_table.key, m_key, m_version, row.columns(), row.values());
    if (!written)
        return false;
    // The new version is kept, so the next write from this window does not conflict with its own
    // earlier write.
    m_version = *written;
    return true;
}

} // namespace forms
