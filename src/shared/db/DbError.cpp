/*
 * Turns Qt SQL errors and the program's own failure cases into DbError values that carry a number
 * and a description. For windows they are formatted as "number - description", except the two
 * program-made errors, which show their sentence alone.
 */
#include "DbError.h"

namespace db {

// The driver's native code as an integer, or -1 when it is empty or not a number: "23505" gives
// 23505, "HY000" gives -1.
static int numberOf(const QSqlError& e)
{
    bool ok = false;
    const int n = e.nativeErrorCode().toInt(&ok);
    return ok ? n : -1;
}

// Joins the driver and database texts with ": " unless the database text is empty or the same as
// the driver text. Falls back to a fixed sentence when both are empty, then puts the context in
// front when one is given.
static QString describe(const QSqlError& e, const QString& context)
{
    QString d = e.driverText();
    const QString dbText = e.databaseText().trimmed();
    if (!dbText.isEmpty() && dbText != d)
        d = d.isEmpty() ? dbText : d + ": " + dbText;
    if (d.isEmpty())
        d = QStringLiteral("Unknown database error");
    return context.isEmpty() ? d : context + ": " + d;
}

DbError::DbError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

DbError::DbError(const QSqlError& error, const QString& context)
    : DbError(numberOf(error), describe(error, context))
{
}

DbError DbError::connectionLost()
{
    DbError e(-1, QStringLiteral("The connection to the database was lost, and nothing was saved. "
                                 "The next action connects again."));
    e.m_connectionLost = true;
    return e;
}

DbError DbError::recordsBusy()
{
    DbError e(-1, QStringLiteral("Another workstation is busy with these records, and nothing was saved. "
                                 "Try again in a moment."));
    e.m_recordsBusy = true;
    return e;
}

QString DbError::text() const
{
    // The program's own sentences have no number of their own: -1 would mean nothing to the clerk.
    if (m_connectionLost || m_recordsBusy)
        return m_description;
    return QString::number(m_number) + " - " + m_description;
}

} // namespace db
