#pragma once
#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace db {

// A database failure as windows show it: a number and the driver's description.
class DbError : public std::runtime_error
{
public:
    DbError(int number, const QString& description);
    explicit DbError(const QSqlError& error, const QString& context = {});
    // The connection to the database went away during an action; what the action had not
    // committed is gone with it.
    static DbError connectionLost();
    // A statement waited its whole bounded time for rows another connection holds; the action
    // is undone.
    static DbError recordsBusy();

    int number() const { return m_number; }
    QString description() const { return m_description; }
    // "number - description", the form most windows show.
    QString text() const;
    bool isConnectionLost() const { return m_connectionLost; }
    bool isRecordsBusy() const { return m_recordsBusy; }

private:
    int m_number;
    QString m_description;
    bool m_connectionLost = false;
    bool m_recordsBusy = false;
};

} // namespace db
