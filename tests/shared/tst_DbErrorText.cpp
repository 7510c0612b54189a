// The wordings of a database error, number 3021 and description "No current record.".
#include "TestMain.h"

#include "MessageBoxChecks.h"
#include "fakes/ScopedFakes.h"
#include "forms/DbErrorBox.h"

using forms::DbErrorForm;

// Checks forms::dbErrorText, readOrShowDbError and saveOrShowFailure against one database error,
// 3021 "No current record.", with "DealerLineItems" passed as the source.
class tst_DbErrorText : public QObject
{
    Q_OBJECT

private slots:
    void everyForm_data()
    {
        // The form is stored as an int and cast back with DbErrorForm(form) in everyForm.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("text");
        QTest::newRow("dash") << int(DbErrorForm::NumberDashDescription) << "3021 - No current record.";
        // The two "Error" forms differ only in the gap: ErrorNumberDescription puts two blanks
        // before the description, ErrorNumberSpaceDescription (last row) puts one.
        QTest::newRow("error two blanks") << int(DbErrorForm::ErrorNumberDescription) << "Error 3021  No current record.";
        QTest::newRow("error dash") << int(DbErrorForm::ErrorNumberDashDescription) << "Error 3021 - No current record.";
        QTest::newRow("description") << int(DbErrorForm::Description) << "No current record.";
        QTest::newRow("over") << int(DbErrorForm::NumberOverDescription) << "3021\nNo current record.";
        // Same as the row above, but the break is CR LF instead of a bare LF.
        QTest::newRow("crlf") << int(DbErrorForm::NumberDescriptionCrLf) << "3021\r\nNo current record.";
        QTest::newRow("source between") << int(DbErrorForm::NumberSourceDescription) << "3021\nDealerLineItems\nNo current record.";
        QTest::newRow("labelled") << int(DbErrorForm::Labelled) << "Number:= 3021  Description:= No current record.";
        // Unlike the source-between row, the source comes last and the text ends with a newline.
        QTest::newRow("source after") << int(DbErrorForm::NumberDescriptionSource)
                                      << "3021\nNo current record.\nDealerLineItems\n";
        QTest::newRow("error one blank") << int(DbErrorForm::ErrorNumberSpaceDescription) << "Error 3021 No current record.";
    }
    void everyForm()
    {
        QFETCH(int, form);
        QFETCH(QString, text);
        // Every row passes "DealerLineItems", but only the two source forms show it.
        QCOMPARE(forms::dbErrorText(db::DbError(3021, "No current record."), DbErrorForm(form), "DealerLineItems"), text);
    }

    // The program's own sentences have no number worth showing: each form shows them alone.
    void ownSentencesStandAlone()
    {
        for (const db::DbError& e : {db::DbError::recordsBusy(), db::DbError::connectionLost()}) {
            QCOMPARE(e.text(), e.description());
            // Every int from 0 through NumberSourceDescriptionCrLf is tried as a form, and each
            // must give the bare description.
            for (int form = 0; form <= int(DbErrorForm::NumberSourceDescriptionCrLf); ++form)
                QCOMPARE(forms::dbErrorText(e, DbErrorForm(form), "DealerLineItems"), e.description());
        }
        // A negative number still gets the dash wording, so standing alone comes from these errors
        // themselves, not from the number's sign.
        QCOMPARE(db::DbError(-1, "No current record.").text(), "-1 - No current record.");
    }

    // A read that fails shows its error in the box it is given and leaves nothing; one that works
    // shows no box.
    void readShowsItsErrorOrGivesItsValue()
    {
        fakes::ScopedFakes fakes;
        // A read that returns gives its value back and shows no box.
        QCOMPARE(forms::readOrShowDbError([] { return 7; }).value(), 7);
        XW_VERIFY_NO_BOXES(fakes.messages);
        const auto failed = forms::readOrShowDbError([]() -> int { throw db::DbError(3021, "No current record."); },
                                                     {DbErrorForm::ErrorNumberDescription, "Lookup", platform::Icon::Critical});
        // The failed read yields an empty result, and its one box uses the given form, title and
        // icon with an Ok button.
        QVERIFY(!failed);
        XW_COMPARE_BOXES(fakes.messages,
                         {{"Error 3021  No current record.", platform::Buttons::Ok, platform::Icon::Critical, "Lookup"}});
    }

    // A save says whether it was written; a lost edit and a database error each show their box.
    void saveShowsItsFailure_data()
    {
        QTest::addColumn<int>("outcome"); // 1 written, 0 changed meanwhile, -1 database error
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title"); // empty: not looked at
        QTest::newRow("written") << 1 << QString() << QString();
        QTest::newRow("changed meanwhile") << 0 << "The record may have been changed or deleted by another user."
                                           << "Save Failed";
        QTest::newRow("database error") << -1 << "Error 3021  No current record." << QString();
    }
    void saveShowsItsFailure()
    {
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(QString, title);
        fakes::ScopedFakes fakes;
        const bool saved = forms::saveOrShowFailure(
            [outcome] {
                // A negative outcome throws, so saveOrShowFailure meets the database error. 0
                // returns false, which it shows as an edit lost to another user under "Save
                // Failed".
                if (outcome < 0)
                    throw db::DbError(3021, "No current record.");
                return outcome == 1;
            },
            forms::Guarded::Truck, {DbErrorForm::ErrorNumberDescription});
        QCOMPARE(saved, outcome == 1);
        // A written save shows no box, and each failure shows exactly one box, whose text is
        // checked here.
        QCOMPARE(fakes.messages.texts(), text.isEmpty() ? QStringList() : QStringList{text});
        if (!title.isEmpty())
            QCOMPARE(fakes.messages.last().title, title);
    }
};

XW_TEST_MAIN(tst_DbErrorText, false)
#include "tst_DbErrorText.moc"
