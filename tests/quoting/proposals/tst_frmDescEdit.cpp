// The job-description editor on a real database: finding a code, stepping through the rows,
// saving under the row version, and the length a description may have.
#include "../QuotingFixture.h"
#include "ProposalFixture.h"

#include "ProposalWindows.h"
#include "db/ServJobsTable.h"
#include "db/StoredProcedures.h"
#include "fakes/ScopedFakes.h"
#include "frmDescEdit.h"
#include "platform/ProgramTitle.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace s = db::servjobs;

// Each test opens the editor through XwWindows against a fresh database. It answers the editor's
// prompts through fake message boxes, then checks both the editor's boxes and the ServJobs rows.
class tst_frmDescEdit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Made anew in init and dropped in cleanup, so each test starts with an empty ServJobs table
    // unless it calls addDescriptions.
    std::unique_ptr<pf::Database> m_db;
    // Replaces the message boxes and the code prompt. It is reset in cleanup after the
    // unused-answer check and before the database is dropped.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }
    const QSqlDatabase& conn() { return m_db->conn(); }

    void addDescriptions()
    {
        // B1's sub code 2 is inserted before sub code 1, so the tests show the editor's order does
        // not follow insertion. H2 gets a null description, which the editor must show as an empty
        // box.
        db::insertRows(conn(), s::table, {s::JobCode, s::JobSubCode, s::jobtitle, s::JobDescription},
                       {{"M1", 1, "Mast", "Mast text"},
                        {"B1", 2, "Brake shoes", "Shoes text"},
                        {"B1", 1, "Brake drums", "Drums text"},
                        {"H2", 1, "Hydraulics", QVariant()}});
    }

    // The window as the start window's entry opens it, answering its code question.
    frmDescEdit& open(const std::optional<QString>& code)
    {
        // The answer is queued before loading because the window asks for the code while it loads.
        // An empty optional plays Cancel.
        messages().answerInput(code);
        auto* w = qobject_cast<frmDescEdit*>(XwWindows::load(XwWindows::Window::frmDescEdit));
        if (!w)
            qFatal("no description editor");
        return *w;
    }

    static QStringList shown(const frmDescEdit& w)
    {
        // Kept in the order code, sub code, title, description, matching the expected lists in the
        // data rows.
        return {w.txtJobCode->text(), w.txtSubCode->text(), w.txtTitle->text(), w.txtDescrip->toPlainText()};
    }

    QString stored(const QString& column, const QString& code, int sub)
    {
        // The column name is spliced into the text, so callers pass the s:: column constants. The
        // code and sub code are bound as parameters. db::sqlText expands the braces for the
        // connection.
        return db::scalar(conn(), db::sqlText(conn(), "SELECT {" + column + "} FROM {ServJobs} WHERE {JobCode} = ? AND {JobSubCode} = ?"),
                          {code, sub})
            .toString();
    }

private slots:
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        // Registration comes before any test so XwWindows::load can create frmDescEdit.
        proposals::registerWindows();
    }

    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
    }

    void cleanup()
    {
        // Every window still loaded is unloaded, so the next test builds a new editor on its own
        // new database.
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        // Each queued answer must have been taken. A leftover means a prompt the test expected
        // never came.
        QCOMPARE(messages().unusedAnswers(), 0);
        m_fakes.reset();
        // The "second" connection opened by one test is closed before the database it points at is
        // dropped.
        db::closeConnection("second");
        m_db.reset();
    }

    // No rows are added here. With an empty table the window reports it and never asks for a code,
    // so no input answer is queued.
    void anEmptyTableIsReported()
    {
        auto* w = qobject_cast<frmDescEdit*>(XwWindows::load(XwWindows::Window::frmDescEdit));
        QVERIFY(w);
        // The title keeps its leading and trailing spaces.
        QCOMPARE(w->windowTitle(), " Job Description Editor Form ");
        QCOMPARE(messages().texts(), QStringList{"Default cover letter job descriptions not found"});
        QCOMPARE(messages().last().title, "No Records in ServJobs table");
        QCOMPARE(messages().inputs().size(), 0);
    }

    // "b1" and "B1 brakes" both find B1, so the answer's case and anything past two characters do
    // not matter. Of B1's two rows, sub code 1 is shown although it was inserted second. An
    // unknown code and Cancel both leave all four boxes empty.
    void findShowsTheFirstDescriptionOfACode_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QStringList>("expected");
        const QStringList drums{"B1", "1", "Brake drums", "Drums text"};
        QTest::newRow("lower case") << std::optional<QString>("b1") << drums;
        QTest::newRow("more than two characters") << std::optional<QString>("B1 brakes") << drums;
        QTest::newRow("an empty description") << std::optional<QString>("H2") << QStringList{"H2", "1", "Hydraulics", ""};
        QTest::newRow("a code no row has") << std::optional<QString>("ZZ") << QStringList{"", "", "", ""};
        QTest::newRow("Cancel") << std::optional<QString>() << QStringList{"", "", "", ""};
    }
    void findShowsTheFirstDescriptionOfACode()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QStringList, expected);
        addDescriptions();
        frmDescEdit& w = open(answer);
        QCOMPARE(messages().inputs().size(), 1);
        QCOMPARE(messages().inputs().last().prompt, "Enter 2 digit code from the TORVAN Vu Rivav Ureze");
        QCOMPARE(shown(w), expected);
        // Both key boxes stay disabled, so the shown row changes only through Find and stepping.
        QVERIFY(!w.txtJobCode->isEnabled());
        QVERIFY(!w.txtSubCode->isEnabled());
    }

    void aCodeNotFoundKeepsTheDescriptionShown()
    {
        addDescriptions();
        frmDescEdit& w = open(QString("M1"));
        // A second find for a missing code must leave the M1 row in place rather than clearing the
        // boxes.
        messages().answerInput(QString("QQ"));
        w.mnuFind->trigger();
        QCOMPARE(shown(w).first(), "M1");
    }

    // With no row shown the boxes belong to no row: Save writes nothing and says nothing.
    void saveWithNoRowShownWritesNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("typed"); // a title typed into the empty boxes first
        QTest::newRow("Find cancelled") << std::optional<QString>() << false;
        QTest::newRow("an empty code") << std::optional<QString>("") << false;
        QTest::newRow("a code no row has") << std::optional<QString>("ZZ") << false;
        QTest::newRow("a code no row has, a title typed") << std::optional<QString>("ZZ") << true;
    }
    void saveWithNoRowShownWritesNothing()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, typed);
        addDescriptions();
        // The snapshot includes the concurrency stamp kConcurTs. A save that rewrote a row with
        // its old values would still show up as a changed stamp.
        const db::RecordSet before = db::select(conn(), db::sqlText(conn(), "SELECT * FROM {ServJobs} ORDER BY {ServJobID}"));
        frmDescEdit& w = open(answer);
        if (typed)
            w.txtTitle->setText("Typed with nothing shown");
        w.mnuSave->trigger();
        QCOMPARE(messages().count(), 0);
        const db::RecordSet after = db::select(conn(), db::sqlText(conn(), "SELECT * FROM {ServJobs} ORDER BY {ServJobID}"));
        QCOMPARE(after.rowCount(), before.rowCount());
        for (int r = 0; r < before.rowCount(); ++r)
            for (const QString& column : {s::JobCode, s::JobSubCode, s::jobtitle, s::JobDescription, QString(db::kConcurTs)})
                QVERIFY2(after.value(r, column) == before.value(r, column), qPrintable(QString("row %1 %2").arg(r).arg(column)));

        // A row found afterwards is saved as usual.
        messages().answerInput(QString("B1"));
        // A Find that succeeds after the failed one shows B1 sub code 1. Only that row takes the
        // typed title, and sub code 2 keeps "Brake shoes".
        w.mnuFind->trigger();
        w.txtTitle->setText("Brake drum service");
        w.mnuSave->trigger();
        QCOMPARE(messages().texts(), QStringList{"Save Operation Successful"});
        QCOMPARE(stored(s::jobtitle, "B1", 1), "Brake drum service");
        QCOMPARE(stored(s::jobtitle, "B1", 2), "Brake shoes");
    }

    void steppingStopsAtBothEnds()
    {
        addDescriptions();
        frmDescEdit& w = open(QString("B1"));
        // The window starts on B1 sub code 1, and Previous is refused there, so that row comes
        // first. Three Nexts then give B12, H21, M11, which is code order then sub code order.
        w.mnuPrevious->trigger();
        QCOMPARE(messages().texts(), QStringList{"Can't move past Beginning of File"});
        QStringList order;
        for (int i = 0; i < 3; ++i) {
            w.mnuNext->trigger();
            order << w.txtJobCode->text() + w.txtSubCode->text();
        }
        QCOMPARE(order, QStringList({"B12", "H21", "M11"}));
        // A Next past the last row is refused and keeps M1 shown.
        w.mnuNext->trigger();
        QCOMPARE(messages().last().text, "Can't move past the End of File");
        QCOMPARE(shown(w).first(), "M1");

        // A save right after it saves the last description.
        w.txtTitle->setText("Mast service");
        // The refused Next must not disturb the current row, so the save still lands on M1.
        w.mnuSave->trigger();
        QCOMPARE(messages().last().text, "Save Operation Successful");
        QCOMPARE(stored(s::jobtitle, "M1", 1), "Mast service");
        QCOMPARE(shown(w), QStringList({"M1", "1", "Mast service", "Mast text"}));
    }

    void saveShowsTheSavedDescriptionAgain()
    {
        addDescriptions();
        frmDescEdit& w = open(QString("B1"));
        w.mnuNext->trigger();
        w.txtDescrip->setPlainText("New shoes text\nSecond line");
        w.mnuSave->trigger();
        QCOMPARE(messages().texts(), QStringList{"Save Operation Successful"});
        QCOMPARE(stored(s::JobDescription, "B1", 2), "New shoes text\nSecond line");
        QCOMPARE(stored(s::JobDescription, "B1", 1), "Drums text");
        // After the save the boxes show the row as stored, line break included. rowCount stays 4,
        // so no row was added.
        QCOMPARE(shown(w), QStringList({"B1", "2", "Brake shoes", "New shoes text\nSecond line"}));
        QCOMPARE(w.rowCount(), 4);

        // Saved again under the row version the first save gave it.
        w.txtTitle->setText("Brake shoe service");
        w.mnuSave->trigger();
        QCOMPARE(messages().last().text, "Save Operation Successful");
        QCOMPARE(stored(s::jobtitle, "B1", 2), "Brake shoe service");
    }

    void anotherWorkstationsChangeIsShownInstead()
    {
        addDescriptions();
        frmDescEdit& w = open(QString("M1"));
        // The other connection changes M1 after the editor read it, so the editor's row version is
        // stale when it saves.
        const QSqlDatabase other = m_db->test().open("second");
        db::exec(other, db::sqlText(other, "UPDATE {ServJobs} SET {JobDescription} = ? WHERE {JobCode} = ?"),
                 {"Their text", "M1"});
        w.txtDescrip->setPlainText("My text");
        w.mnuSave->trigger();
        // Exactly one exclamation box appears. The other workstation's text stays stored, and the
        // editor reloads and shows it in place of "My text".
        QCOMPARE(messages().count(), 1);
        QCOMPARE(messages().last().text, "The record may have been changed or deleted by another user.\nScreen will now refresh");
        QCOMPARE(messages().last().title, "Save Failed");
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        QCOMPARE(stored(s::JobDescription, "M1", 1), "Their text");
        QCOMPARE(shown(w), QStringList({"M1", "1", "Mast", "Their text"}));
    }

    void aDescriptionTakesAtMost7850Characters()
    {
        addDescriptions();
        frmDescEdit& w = open(QString("M1"));
        // There are 7848 characters before the three typed keys. Only "yz" is accepted, stopping
        // the box at 7850, and the save stores all 7850 characters.
        w.txtDescrip->setPlainText(QString(7848, 'x'));
        w.txtDescrip->moveCursor(QTextCursor::End);
        QTest::keyClicks(w.txtDescrip, "yzw");
        QCOMPARE(w.txtDescrip->toPlainText().size(), 7850);
        QVERIFY(w.txtDescrip->toPlainText().endsWith("yz"));
        w.mnuSave->trigger();
        QCOMPARE(stored(s::JobDescription, "M1", 1).size(), 7850);
    }
};

XW_TEST_MAIN(tst_frmDescEdit, true)
#include "tst_frmDescEdit.moc"
