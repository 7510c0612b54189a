#include "ReadAside.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

namespace db {

ReadAside::ReadAside(const QSqlDatabase& like, Work work, QObject* receiver, std::function<void()> done)
    : m_wanted(std::make_shared<std::atomic<bool>>(true))
{
    static std::atomic<int> serial{0};
    const QString source = like.connectionName();
    const QString name = QStringLiteral("aside-%1").arg(++serial);
    m_thread = std::thread([this, source, name, work = std::move(work), receiver, done = std::move(done), wanted = m_wanted] {
        try {
            {
                QSqlDatabase conn = QSqlDatabase::cloneDatabase(source, name);
                if (!conn.open())
                    throw DbError(conn.lastError());
                work(conn, m_stop);
                conn.close();
            }
        } catch (const DbError& e) {
            m_error = e;
        } catch (const std::exception& e) {
            m_error = DbError(-1, QString::fromLocal8Bit(e.what()));
        }
        QSqlDatabase::removeDatabase(name);
        m_finished = true;
        if (receiver && done)
            QMetaObject::invokeMethod(
                receiver, [wanted, done] {
                    if (*wanted)
                        done();
                },
                Qt::QueuedConnection);
    });
}

ReadAside::~ReadAside()
{
    *m_wanted = false;
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

const std::optional<DbError>& ReadAside::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_error;
}

} // namespace db
