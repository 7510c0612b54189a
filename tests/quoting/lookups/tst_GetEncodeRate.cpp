// Finding the kit tables' step from VKTkey, on kit keys scrambled under the program's alphabet.
#include "../QuotingFixture.h"

#include "Encoder.h"
#include "GetEncodeRate.h"
#include "db/VktKeyTable.h"

#include <QTest>
#include <optional>

namespace {

// Unlike kits::scrambled, the step is a parameter here, so each data row can store the check text
// scrambled under its own step.
QString scrambled(const QString& text, qint16 step)
{
    Encoder e;
    e.setRate(step);
    e.setEncode(true);
    e.setInpString(text);
    return e.OutString();
}

// Characters that unscramble to themselves under a step.
QString fixedPoints(qint16 step)
{
    // The encoder is never put in encode mode here; only its cipher alphabet is read. It is
    // compared index by index with the plain alphabet, and a character found at the same index in
    // both is kept, so the result is empty when no character maps to itself at this step.
    Encoder e;
    e.setRate(step);
    QString out;
    for (int i = 0; i < Encoder::plainAlphabet().size(); ++i)
        if (e.cipherAlphabet()[i] == Encoder::plainAlphabet()[i])
            out += Encoder::plainAlphabet()[i];
    return out;
}

} // namespace

// Each test gets a fresh TestDatabase and a reset Xwdeclr from init, and cleanup tears them down
// again.
class tst_GetEncodeRate : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;

    // Writes a single VKTkey row; the "no row" case skips this call, so the table stays empty.
    void storeKey(const QVariant& key)
    {
        db::insertRows(m_db, db::vktkey::table, {db::vktkey::Key}, {{key}});
    }

private slots:
    void init()
    {
        m_tdb.emplace();
        m_db = m_tdb->open();
        Xwdeclr::reset();
    }

    void cleanup()
    {
        // The handle is released before the connection is closed, and only then is the database
        // destroyed.
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void stepSearch_data()
    {
        const QString check = Encoder::kitCheckText();
        QTest::addColumn<QVariant>("key"); // null: VKTkey holds no row
        QTest::addColumn<int>("step");
        QTest::newRow("scrambled at 17") << QVariant(scrambled(check, 17)) << 17;
        QTest::newRow("scrambled at 40") << QVariant(scrambled(check, 40)) << 40;
        QTest::newRow("stored plain: step 1") << QVariant(check) << 1;
        QTest::newRow("fits no step") << QVariant(QStringLiteral("not a kit key")) << 0;
        QString otherCase = scrambled(check, 17);
        // Flipping the case of the first character must make every step miss, so the match is
        // case-sensitive.
        otherCase[0] = otherCase[0].isUpper() ? otherCase[0].toLower() : otherCase[0].toUpper();
        QTest::newRow("one letter in the other case fits no step") << QVariant(otherCase) << 0;
        // A trailing blank also fits no step, so the stored key is not trimmed before matching.
        QTest::newRow("trailing blank fits no step") << QVariant(scrambled(check, 17) + " ") << 0;
        QTest::newRow("no row") << QVariant() << 0;
    }
    void stepSearch()
    {
        QFETCH(QVariant, key);
        QFETCH(int, step);
        if (!key.isNull())
            storeKey(key);
        // 33 is not expected by any row, so the second compare shows that GetEncodeRate wrote the
        // global, even when it writes 0.
        Xwdeclr::VktKeyStep = 33;
        QCOMPARE(int(lookups::GetEncodeRate(m_db)), step);
        QCOMPARE(int(Xwdeclr::VktKeyStep), step);
        // The shared encoder is left on the step found, or on 1 (texts as stored) when none fits.
        Encoder& shared = Xwdeclr::KitEncoder();
        shared.setEncode(false);
        // When no step fits, the expected text is scrambled at 1, the step the shared encoder
        // falls back to.
        QString text = scrambled("Brand Code 7", qint16(step == 0 ? 1 : step));
        QCOMPARE(shared.Translate(text), QStringLiteral("Brand Code 7"));
    }

    // Where two steps fit, the search from 40 down takes the larger one.
    void largestFittingStepWins()
    {
        // This looks for a character that maps to itself at both high and low, and at no step
        // above high up to 40. Stored alone and passed as the check text, it fits both steps, and
        // the search must report high. The first such case ends the test.
        for (qint16 high = 40; high > 1; --high)
            for (qint16 low = high - 1; low > 1; --low)
                for (const QChar c : fixedPoints(high)) {
                    if (!fixedPoints(low).contains(c))
                        continue;
                    bool higherFits = false;
                    for (qint16 s = 40; s > high; --s)
                        higherFits = higherFits || fixedPoints(s).contains(c);
                    if (higherFits)
                        continue;
                    storeKey(QString(c));
                    QCOMPARE(int(lookups::GetEncodeRate(m_db, QString(c))), int(high));
                    return;
                }
        QFAIL("no two steps share a fixed character");
    }
};

XW_TEST_MAIN(tst_GetEncodeRate, true)
#include "tst_GetEncodeRate.moc"
