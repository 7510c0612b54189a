#include "RecordBinding.h"

#include "TextBoxHabits.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/VersionedWrite.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>

#include <cmath>
#include <limits>

namespace forms {

namespace {

QString boxText(const QWidget* box)
{
    if (auto* le = qobject_cast<const QLineEdit*>(box))
        return le->text();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(box))
        return pe->toPlainText();
    return {};
}

void setBoxText(QWidget* box, const QString& text)
{
    if (auto* le = qobject_cast<QLineEdit*>(box))
        le->setText(text);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(box))
        pe->setPlainText(text);
}

// What a number column holds. Real columns keep to single precision's range: the program keeps
// rates, factors and amounts in single precision where the old program did.
std::pair<double, double> columnRange(const db::Column& c)
{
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
    return {[](const QVariant& v) { return v.toString(); },
            [](const QString& t, const db::Column&, const QString&) { return QVariant(t); }};
}

double checkedNumber(double value, const QString& typed, const db::Column& column, const QString& caption, Sign sign,
                     QWidget* box)
{
    const auto [low, high] = columnRange(column);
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
        static const QRegularExpression form(QStringLiteral(R"(^[-+]?\$?(\d[\d,]*\.?\d*|\.\d+)$)"));
        const QString trimmed = t.trimmed();
        if (!form.match(trimmed).hasMatch())
            throw BadBox{nullptr, QStringLiteral("%1: \"%2\" is not a number.").arg(caption, t)};
        QString plain = trimmed;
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
    if (i < 0)
        throw db::DbError(-1, "No value for " + column);
    return m_values[i];
}

RecordBinding::RecordBinding(const QString& table)
    : m_table(tableNamed(table))
{
}

void RecordBinding::bind(QWidget* box, const QString& column, Format format, const QString& caption)
{
    const db::Column* c = m_table.column(column);
    if (!c)
        throw db::DbError(-1, "No column " + column + " in " + m_table.name);
    TextBoxHabits::limitTyping(box, c->size);
    m_fields.push_back({box, c->name, std::move(format), caption.isEmpty() ? box->objectName() : caption});
}

bool RecordBinding::load(const QSqlDatabase& db, const QVariant& key)
{
    const QString from = "SELECT * FROM " + db::quoteName(db, m_table.name);
    const QString k = db::quoteName(db, m_table.key);
    m_record = key.isNull() ? db::select(db, from + " ORDER BY " + k) : db::select(db, from + " WHERE " + k + " = ?", {key});
    if (m_record.isEmpty()) {
        // Nothing to write back into.
        m_key = QVariant();
        m_version.clear();
        return false;
    }
    m_key = m_record.value(m_table.key);
    m_version = m_table.concurTs ? m_record.value(db::kConcurTs).toByteArray() : QByteArray();
    for (const Field& f : m_fields) {
        const QVariant v = m_record.value(f.column);
        setBoxText(f.box, f.format.show ? f.format.show(v) : v.toString());
    }
    return true;
}

std::optional<Row> RecordBinding::read()
{
    Row row;
    try {
        for (const Field& f : m_fields) {
            try {
                row.set(f.column, f.format.read(boxText(f.box), *m_table.column(f.column), f.caption));
            } catch (BadBox& bad) {
                if (!bad.box)
                    bad.box = f.box;
                throw;
            }
        }
    } catch (const BadBox& bad) {
        report(bad);
        return std::nullopt;
    }
    return row;
}

void RecordBinding::report(const BadBox& bad)
{
    platform::msgBox(QStringLiteral("%1\n%2\n%3").arg(13).arg(platform::programTitle(), bad.description),
                     platform::Buttons::Ok, platform::Icon::Exclamation);
    if (!bad.box)
        return;
    // Bring the box's page to the front, then the box.
    for (QWidget* child = bad.box, *parent = child->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(bad.box))
                    tabs->setCurrentIndex(i);
        } else if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            stack->setCurrentWidget(child);
        }
    }
    bad.box->setFocus(Qt::OtherFocusReason);
    TextBoxHabits::selectAllText(bad.box);
}

void RecordBinding::showDatabaseError(int number, const QString& description)
{
    platform::msgBox(QStringLiteral("%1\n%2\n%3").arg(number).arg(QStringLiteral("Database"), description),
                     platform::Buttons::Ok, platform::Icon::Exclamation);
}

bool RecordBinding::write(const QSqlDatabase& db, const Row& row)
{
    try {
        if (const auto written =
                db::updateVersioned(db, m_table.name, m_table.key, m_key, m_version, row.columns(), row.values())) {
            m_version = *written;
            return true;
        }
        platform::msgBox("Record has already been updated.\nScreen will now refresh.", platform::Buttons::Ok,
                         platform::Icon::Exclamation);
    } catch (const db::DbError& e) {
        showDatabaseError(e.number(), e.description());
    }
    if (m_reload) {
        m_reload();
        return false;
    }
    try {
        load(db, m_key);
    } catch (const db::DbError& e) {
        showDatabaseError(e.number(), e.description());
    }
    return false;
}

} // namespace forms
