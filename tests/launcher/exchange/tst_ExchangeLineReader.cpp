/*
 * Tests ExchangeLineReader by writing raw bytes to a temporary file and reading them back. For
 * each data row, next() is called until it returns false, countLines() must report the same number
 * of lines, and rewind() must yield the same lines a second time. A second test puts a CR LF
 * across a 1 MiB boundary and adds a line longer than that. A third test expects db::DbError from
 * both the constructor and countLines() when the file does not exist.
 */
#include "TestMain.h"

#include "ExchangeLineReader.h"

#include <QTemporaryDir>

// Lines of an exchange file: ended at CR only, the LF after it dropped, a lone LF kept, a last
// line without an end read; bytes read as Windows-1252.
class tst_ExchangeLineReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call rewrites the same file name with Truncate, so each data row reads exactly its own
    // bytes. Returns the path for the reader.
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath("lines.txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

    // next() reuses the one out parameter, so each appended value is what that call left in it.
    // The loop ends on the first false.
    static QStringList readAll(ExchangeLineReader& reader)
    {
        QStringList lines;
        QString line;
        while (reader.next(line))
            lines << line;
        return lines;
    }

private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF ends") << QByteArray("a,b\r\nc,d\r\n") << QStringList{"a,b", "c,d"};
        QTest::newRow("no end on the last line") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("CR alone ends") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("lone LF stays in the line") << QByteArray("Jo\nhn,x\r\n") << QStringList{"Jo\nhn,x"};
        QTest::newRow("LF first in the file") << QByteArray("\na\r\n") << QStringList{"\na"};
        QTest::newRow("blank lines count") << QByteArray("a\r\n\r\n  \r\nb\r\n") << QStringList{"a", "", "  ", "b"};
        // The first CR ends "a" and the second CR ends an empty line. The LF is the one dropped
        // after a CR, so no third line appears.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\n") << QStringList{"a", ""};
        // Only the first LF after the CR is dropped. The second LF is a lone LF, so it starts the
        // next line as "\nb".
        QTest::newRow("CR LF LF") << QByteArray("a\r\n\nb\r\n") << QStringList{"a", "\nb"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("only CR LF") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("Windows-1252") << QByteArray("Caf\xe9 \x92" "a\x92 \x80" "5\r\n") << QStringList{QString::fromUtf8("Café ’a’ €5")};
    }

    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = write(bytes);
        ExchangeLineReader reader(path);
        QCOMPARE(readAll(reader), lines);
        // countLines() is static and takes only the path, so it must find the same line ends as
        // next(). The empty file gives 0.
        QCOMPARE(ExchangeLineReader::countLines(path), qint64(lines.size()));
        // Rewinding after next() has returned false must start again from the first byte.
        reader.rewind();
        QCOMPARE(readAll(reader), lines);
    }

    // A CR LF split over two blocks of the reader, and a file larger than one block.
    void blockBoundaries()
    {
        // 1 << 20 = 1048576. With 1048575 x's, the CR is the last byte of the first block and its
        // LF is the first byte of the second, so the LF must still be dropped. After "yz", 1048576
        // w's run to the end without a line end.
        const int block = 1 << 20;
        QByteArray bytes(block - 1, 'x');
        bytes += "\r\nyz\r";
        bytes += QByteArray(block, 'w');
        const QString path = write(bytes);
        ExchangeLineReader reader(path);
        const QStringList lines = readAll(reader);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].size(), block - 1);
        QCOMPARE(lines[1], QString("yz"));
        QCOMPARE(lines[2].size(), block);
        QCOMPARE(ExchangeLineReader::countLines(path), qint64(3));
    }

    void missingFile()
    {
        QVERIFY_THROWS_EXCEPTION(db::DbError, ExchangeLineReader(m_dir.filePath("none.txt")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, ExchangeLineReader::countLines(m_dir.filePath("none.txt")));
    }
};

XW_PLAIN_TEST_MAIN(tst_ExchangeLineReader)
#include "tst_ExchangeLineReader.moc"
