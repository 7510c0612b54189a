// The data source's driver library loaded ahead, found as the driver manager finds it.
#include "db/DriverPreload.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>

class tst_DriverPreload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A copy of the stand-in driver of its own, so that each case sees only its own load.
    QString driverCopy(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(QStringLiteral(XW_FAKE_DRIVER), path))
            qFatal("cannot copy the stand-in driver");
        return path;
    }

    static bool loaded(const QString& path)
    {
        void* h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (h)
            dlclose(h);
        return h != nullptr;
    }

private slots:
    void initTestCase()
    {
        QFile ini(m_dir.filePath("odbc.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[ByFile]\nDriver=%1\n\n[ByName]\nDriver=Stand-in\n\n[RelativeFile]\nDriver=Relative\n\n"
                          "[UnknownName]\nDriver=No such driver\n\n[NoDriver]\nDatabase=x\n")
                      .arg(driverCopy("byfile.so"))
                      .toUtf8());
        ini.close();
        QFile inst(m_dir.filePath("odbcinst.ini"));
        QVERIFY(inst.open(QIODevice::WriteOnly));
        inst.write(QString("[Stand-in]\nDriver=%1\n\n[Relative]\nDriver=relative.so\n").arg(driverCopy("byname.so")).toUtf8());
        inst.close();
        driverCopy("relative.so");
        qputenv("ODBCINI", QFile::encodeName(m_dir.filePath("odbc.ini")));
        qputenv("ODBCSYSINI", QFile::encodeName(m_dir.path()));
    }

    void driverIsLoadedAhead_data()
    {
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<QString>("library"); // the copy that must be loaded after, if any
        QTest::newRow("driver file") << "ByFile" << "byfile.so";
        QTest::newRow("driver name") << "ByName" << "byname.so";
        // The driver manager's own search path decides; the connection loads it as before.
        QTest::newRow("driver name with a relative file") << "RelativeFile" << QString();
        QTest::newRow("unknown driver name") << "UnknownName" << QString();
        QTest::newRow("no driver") << "NoDriver" << QString();
        QTest::newRow("no such data source") << "Nowhere" << QString();
        QTest::newRow("no name") << "" << QString();
    }

    void driverIsLoadedAhead()
    {
        QFETCH(QString, dsn);
        QFETCH(QString, library);
        {
            const db::DriverPreload preload(dsn);
            db::DriverPreload::wait();
        }
        if (!library.isEmpty())
            QVERIFY(loaded(m_dir.filePath(library)));
        QVERIFY(!loaded(m_dir.filePath("relative.so")));
    }
};

QTEST_GUILESS_MAIN(tst_DriverPreload)
#include "tst_DriverPreload.moc"
