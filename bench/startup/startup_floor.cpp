// The floor the start-up of xwplus is measured against: a bare Qt window plus one ODBC connect
// and a count of the proposals, reported the way xwplus reports its own start-up.
//
//   startup_floor DSN   (the database user and password on standard input, one line each)
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (argc < 2)
        return 2;
    QApplication app(argc, argv);
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    const QList<QByteArray> login = in.readAll().split('\n');
    QWidget window;
    window.resize(640, 480);
    window.show();
    QCoreApplication::processEvents();
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", "floor");
        // As the programs hand it over: nothing of the string is taken for Qt's own keys.
        db.setDatabaseName("XW_KEEP_AS_IS_SERVER=");
        QString keys = QString("{%1};DSN=%2").arg(QString::fromUtf8(login.value(1)), QString::fromLocal8Bit(argv[1]));
        if (!login.value(0).isEmpty())
            keys += ";UID=" + QString::fromUtf8(login.value(0));
        db.setPassword(keys);
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        QSqlQuery q(db);
        // A count that fails must not pass for a fast one.
        if (!q.exec("SELECT count(*) FROM QuoteIndex") || !q.next()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return 1;
        }
        count = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("floor");
    std::printf("xwplus-startup-done %lld %lld %d\n", static_cast<long long>(sinceStart.elapsed()),
                static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), count);
    std::fflush(stdout);
    return count < 0 ? 1 : 0;
}
