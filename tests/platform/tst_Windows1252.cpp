/*
 * Tests a Windows-1252 codec in which encode turns text into bytes and reports, through its
 * pointer argument, how many characters became '?', while decode turns bytes back into text.
 * encode_data gives rows of text, expected bytes and replacement count, and encode checks each
 * row.
 */
#include "platform/Windows1252.h"

#include <QTest>

using namespace platform;

class tst_Windows1252 : public QObject {
    Q_OBJECT
private slots:
    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("replaced");
        QTest::newRow("plain") << "Prairie Foods, 45" << QByteArray("Prairie Foods, 45") << 0;
        QTest::newRow("latin-1") << QString::fromUtf8("Ren\u00e9e \u00bd") << QByteArray("Ren\xe9" "e \xbd") << 0;
        QTest::newRow("high range") << QString::fromUtf8("\u20ac \u2019 \u2014 \u0178") << QByteArray("\x80 \x92 \x97 \x9f") << 0;
        // A code point with no Windows-1252 character, such as U+0081, still becomes its own byte
        // and is not counted as replaced.
        QTest::newRow("unassigned kept") << QString(QChar(0x81)) << QByteArray("\x81") << 0;
        QTest::newRow("outside") << QString::fromUtf8("\u0142\u00f3d\u017a") << QByteArray("?\xf3" "d?") << 2;
        // A surrogate pair is one character outside the set, so it gives one '?' and a count of 1.
        QTest::newRow("surrogate pair is one") << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b") << 1;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "x" << QByteArray("?x") << 1;
        QTest::newRow("letter line") << QString::fromUtf8("a\u20ac\u2013\u2014\u00e9\r\n\u2713\U0001F600z")
                                     << QByteArray("a\x80\x96\x97\xe9\r\n??z") << 2;
        QTest::newRow("empty") << QString() << QByteArray() << 0;
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, replaced);
        // Starting at -1 shows that encode wrote the count, even when the count is zero.
        qsizetype count = -1;
        QCOMPARE(windows1252::encode(text, &count), bytes);
        QCOMPARE(count, qsizetype(replaced));
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const QString text = windows1252::decode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        // Byte 0x9D decodes to U+009D, so all 256 bytes decode and encode back unchanged with
        // nothing replaced.
        QCOMPARE(text.at(0x9D), QChar(0x9D));
        qsizetype count = -1;
        QCOMPARE(windows1252::encode(text, &count), all);
        QCOMPARE(count, 0);
    }
};

QTEST_APPLESS_MAIN(tst_Windows1252)
#include "tst_Windows1252.moc"
