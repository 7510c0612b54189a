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

    int number() const { return m_number; }
    QString description() const { return m_description; }
    // "number - description", the form most windows show.
    QString text() const;

private:
    int m_number;
    QString m_description;
};

} // namespace db
