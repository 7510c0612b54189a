#pragma once
#include <QString>
#include <stdexcept>

// A failure of a periodic-update step that is neither the database's nor the desktop database
// reader's: the log cannot be opened, an update column has no database column of its name.
class UpdateError : public std::runtime_error
{
public:
    explicit UpdateError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};
