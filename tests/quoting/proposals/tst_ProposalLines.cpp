// A proposal's lines in Quotes: what is written for each kind of job and what comes back.
#include "ProposalFixture.h"

#include "ProposalLines.h"
#include "db/DbError.h"

// Each test starts from init with a new fixture database and an empty proposal, and cleanup drops
// the database, so keys reused across tests never see each other's rows.
class tst_ProposalLines : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;

    // The fixture database connection, through which pf::lineRows reads back what a save wrote.
    QSqlDatabase conn() const { return m_db->conn(); }

    // Saves the proposal in memory under key, recalls it and compares.
    void roundTrip(qint32 key)
    {
        // Snapshot of the in-memory proposal taken before saving; the loaded proposal must
        // describe itself exactly the same way.
        const QStringList before = pf::describeProposal();
        XwSupprt::SaveProposalLines(key);
        // Overwrites the truck fields with "stale" so the comparison proves that loading rewrites
        // them from the Truck line rather than leaving earlier values in place.
        Xwdeclr::TruckSerial = Xwdeclr::ProposalBrand = Xwdeclr::ProposalModel = "stale";
        XwSupprt::LoadProposalLines(key);
        QCOMPARE(pf::describeProposal(), before);
        // After loading, the job count must equal ProposalSlots(), so the loaded proposal carries
        // no freed or extra slots among its jobs.
        QCOMPARE(int(Xwdeclr::ProposalJobCount), Xwdeclr::ProposalSlots());
    }

private slots:
    void init()
    {
        // A new database for every test keeps keys such as 7 or 8 free of rows from earlier tests.
        m_db = std::make_unique<pf::Database>();
        pf::newProposal();
    }
    void cleanup() { m_db.reset(); }

    void theExampleProposalWritesFourteenLines()
    {
        // standardJob gives one job with truck SN100 TVN FG25, two recommended parts, one
        // miscellaneous part, charges, labour and a 170-character note.
        pf::standardJob();
        XwSupprt::SaveProposalLines(7);
        // Saving records the key it wrote under as the current quote key.
        QCOMPARE(Xwdeclr::CurrentQuoteKey, 7);
        // Expected order: the truck, then the job line, a Title row before each parts group
        // (written even when a group is empty), then the environmental, supply and labour lines,
        // then the notes. The 170-character note splits into chunks of 80, 80 and 10.
        QCOMPARE(pf::lineRows(conn(), 7),
                 QStringList({
                     "Truck|SN100 TVN FG25|0|0",
                     "ServOp|TVFGB10 Brake overhaul|0|0",
                     "Title|TVFGB10 Recommended Parts|0|0",
                     "P-100|Brake shoe|2|45.5",
                     "P-200|Spring kit|1|1234.5",
                     "Title|TVFGB10 Additional Parts|0|0",
                     "Title|TVFGB10 Miscellaneous Parts|0|0",
                     "M-1|Brake cleaner|3|4.25",
                     "Envrn|Environmental Charges|1|4",
                     "supply|Miscellaneous shop supplies|1|0",
                     "Labor|TVFGB10 Labor|1.5|65",
                     "Notes|" + QString(80, 'a') + "|0|0",
                     "Notes|" + QString(80, 'b') + "|0|0",
                     "Notes|" + QString(10, 'c') + "|0|0",
                 }));
        roundTrip(7);
        // One job loaded, yet ProposalJobs holds two entries; the same two entries appear when no
        // job loads at all.
        QCOMPARE(Xwdeclr::ProposalJobCount, qint16(1));
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(2));
        // The heading is built from brand and model with a CR LF between them: "TVN " + "\r\n" +
        // "FG25".
        QCOMPARE(Xwdeclr::QuoteHeading, QString("TVN \r\nFG25"));
    }

    // In each row the leading "*" marks a custom job: its Title line reads "<code without star>
    // proposal" instead of the three parts-group titles. Mounting gets its own Mnting line. The
    // tire job writes no Labor line even though it has hours and a rate.
    void specialJobs_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("library job") << "*C00012" << "Hydraulic pump" << true
                                     << QStringList{"ServOp|*C00012 Hydraulic pump|0|0", "Title|C00012 proposal|0|0",
                                                    "M-1|Pump|1|500", "Mnting|Tire Mounting charges|1|40",
                                                    "supply|Miscellaneous shop supplies|1|12.5",
                                                    "Labor|C00012 Labor|2|70"};
        QTest::newRow("tire job") << "*Tire" << "Proposal" << true
                                  << QStringList{"ServOp|*Tire Proposal|0|0", "Title|Tire proposal|0|0",
                                                 "M-1|Pump|1|500", "Mnting|Tire Mounting charges|1|40",
                                                 "supply|Miscellaneous shop supplies|1|12.5"};
        QTest::newRow("kit job") << "*VKT" << "Kit Proposal" << true
                                 << QStringList{"ServOp|*VKT Kit Proposal|0|0", "Title|VKT proposal|0|0", "M-1|Pump|1|500",
                                                "Mnting|Tire Mounting charges|1|40",
                                                "supply|Miscellaneous shop supplies|1|12.5", "Labor|VKT Labor|2|70"};
        // Custom without a "*" of its own gets one in front, and keeps it when it comes back.
        QTest::newRow("custom code without a star") << "CUST1" << "Own job" << true
                                                    << QStringList{"ServOp|*CUST1 Own job|0|0", "Title|CUST1 proposal|0|0",
                                                                   "M-1|Pump|1|500", "Mnting|Tire Mounting charges|1|40",
                                                                   "supply|Miscellaneous shop supplies|1|12.5",
                                                                   "Labor|CUST1 Labor|2|70"};
    }
    // One custom job is filled with the same parts and charges on every row; only the code and
    // description change.
    void specialJobs()
    {
        QFETCH(QString, code);
        QFETCH(QString, desc);
        QFETCH(QStringList, lines);
        XwSupprt::SelectProposalJob(code, desc);
        ServiceJob& job = Xwdeclr::CurrentJob();
        // -1 marks the job as custom.
        job.CustomJob = -1;
        job.AddItemMiscParts("M-1\tPump\t1\t500");
        job.TireMount = 40;
        job.MiscSupply = 12.5;
        job.ServTime = 2;
        job.ServRate = 70;
        XwSupprt::SaveProposalLines(3);
        // mid(1) skips the first row written, leaving only the job's own lines to compare.
        QCOMPARE(pf::lineRows(conn(), 3).mid(1), lines);

        XwSupprt::LoadProposalLines(3);
        const ServiceJob& back = Xwdeclr::ProposalJob(0);
        QCOMPARE(back.CustomJob, qint16(-1));
        // The code read back is the first word of the ServOp text, star included. For example
        // "*C00012 Hydraulic pump" gives "*C00012", and "*CUST1 Own job" gives "*CUST1".
        QCOMPARE(back.JobCode, lines[0].section('|', 1, 1).section(' ', 0, 0));
        // Quantity and price come back reformatted: quantity 1 reads "1." and price 500 reads
        // "500.00".
        QCOMPARE(back.GetItemMiscParts(1), QString("M-1\tPump\t1.\t500.00"));
        QCOMPARE(back.MiscSupply, 12.5);
        // Mounting comes back with hours and rate 0; a labour line after it sets them again.
        QCOMPARE(back.TireMount, 40.0);
        const bool labour = lines.last().startsWith("Labor|");
        // The tire row has no labour line, so its hours and rate stay 0 after the mounting line
        // clears them.
        QCOMPARE(back.ServTime, labour ? 2.0 : 0.0);
        QCOMPARE(back.ServRate, labour ? 70.0 : 0.0);
    }

    // Only the code decides whether a job is custom; a "*" inside a standard job's description
    // must not.
    void aStarInAStandardDescriptionDoesNotMakeItCustom()
    {
        pf::standardJob("TVFGB10", "Brakes *urgent*");
        XwSupprt::SelectProposalJob("*C00007", "Mast");
        Xwdeclr::CurrentJob().CustomJob = -1;
        roundTrip(5);
        QCOMPARE(Xwdeclr::ProposalJob(0).CustomJob, qint16(0));
        // The standard job's two recommended parts (P-100 and P-200) stay recommended instead of
        // being read as custom-job parts.
        QCOMPARE(Xwdeclr::ProposalJob(0).RecItemCount(), 2);
        QCOMPARE(Xwdeclr::ProposalJob(1).CustomJob, qint16(-1));
        // Saved again, the standard job keeps its recommended parts.
        XwSupprt::SaveProposalLines(5);
        XwSupprt::LoadProposalLines(5);
        QCOMPARE(Xwdeclr::ProposalJob(0).RecItemCount(), 2);
    }

    void incompleteMiscellaneousPartsAreNotWritten()
    {
        XwSupprt::SelectProposalJob("TVFGB10", "Brakes");
        ServiceJob& job = Xwdeclr::CurrentJob();
        // Miscellaneous parts with no description or no part number are dropped on save; one with
        // both is kept.
        job.AddItemMiscParts("NODESC\t\t1\t1");
        job.AddItemMiscParts("\tNo part number\t1\t1");
        job.AddItemMiscParts("OK\tKept\t1\t1");
        // Recommended and additional parts are written whatever they hold.
        job.AddItemRecParts("\t\t0\t0");
        XwSupprt::SaveProposalLines(4);
        const QStringList rows = pf::lineRows(conn(), 4);
        QVERIFY(!rows.join('\n').contains("NODESC"));
        QVERIFY(!rows.join('\n').contains("No part number"));
        QVERIFY(rows.contains("OK|Kept|1|1"));
        // The empty recommended part is still written, as a row with empty part number and
        // description and zero quantity and price.
        QVERIFY(rows.contains("||0|0"));
    }

    void manyJobsComeBackInOrder()
    {
        // Five jobs with different hours, supply and an environmental charge that alternates
        // between 0 (even j) and 3 (odd j), so any mix-up of jobs on load changes the description.
        for (int j = 0; j < 5; ++j) {
            XwSupprt::SelectProposalJob(QString("JOB%1XX").arg(j), "Job " + QString::number(j));
            ServiceJob& job = Xwdeclr::CurrentJob();
            job.ServTime = j;
            job.ServRate = 60;
            job.MiscSupply = j * 1.5;
            job.EnviroCharge = j % 2 ? 3 : 0;
            for (int p = 0; p < 3; ++p) {
                const QString n = QString::number(j * 10 + p);
                job.AddItemRecParts("R" + n + "\tRec " + n + "\t" + n + "\t" + n + ".25");
                // The price text contains a thousands comma. For example j=1, p=2 gives n=12 and
                // "1,012.10".
                job.AddItemAddParts("A" + n + "\tAdd " + n + "\t1\t1,0" + n + ".10");
                job.AddItemMiscParts("M" + n + "\tMisc " + n + "\t2\t.99");
            }
            // "Note 1 " repeated 30 times is 210 characters, which takes three Notes lines (80, 80
            // and 50).
            job.ServiceNotes = QString("Note %1 ").arg(j).repeated(30);
        }
        roundTrip(11);
        QCOMPARE(Xwdeclr::ProposalJobCount, qint16(5));
        // Five jobs are held in six entries.
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(6));
    }

    void freedSlotsAreNotSaved()
    {
        for (const char* code : {"J0", "J1"})
            XwSupprt::SelectProposalJob(code, "Job");
        // Frees slot 0 (J0), so only J1 remains to be saved.
        Xwdeclr::CurrentJobIndex = 0;
        XwSupprt::GiveUpCurrentJob();
        XwSupprt::SaveProposalLines(6);
        XwSupprt::LoadProposalLines(6);
        QCOMPARE(Xwdeclr::ProposalJobCount, qint16(1));
        // The surviving job comes back in slot 0, not in the slot it held before.
        QCOMPARE(Xwdeclr::ProposalJob(0).JobCode, QString("J1"));
    }

    void savingTwiceLeavesOneSetOfLines()
    {
        pf::standardJob();
        XwSupprt::SaveProposalLines(8);
        Xwdeclr::CurrentJob().ServiceNotes.clear();
        XwSupprt::SaveProposalLines(8);
        // Clearing the 170-character note drops its three Notes lines from the fourteen, leaving
        // 11. Getting exactly 11 after saving twice shows that a save replaces the key's lines
        // rather than appending to them.
        QCOMPARE(pf::lineRows(conn(), 8).size(), 11);
        // Other keys are left alone.
        XwSupprt::SaveProposalLines(9);
        XwSupprt::SaveProposalLines(8);
        // Resaving key 8 deletes only key 8's lines.
        QCOMPARE(pf::lineRows(conn(), 9).size(), 11);
    }

    void aKeyWithoutLinesRecallsNoJob()
    {
        // No rows exist under this key.
        XwSupprt::LoadProposalLines(12345);
        QCOMPARE(Xwdeclr::ProposalJobCount, qint16(0));
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(2));
        // Slot 0 is left with an empty job code.
        QVERIFY(Xwdeclr::ProposalJob(0).JobCode.isEmpty());
    }

    // Lines as other writers (the exchange, the conversion) may have left them.
    void foreignLines_data()
    {
        QTest::addColumn<QList<QStringList>>("rows"); // Part #, Description, Qty, Price
        QTest::addColumn<QString>("truck");
        QTest::addColumn<QString>("job");
        const QStringList servOp{"ServOp", "AB12C34 Job", "0", "0"};
        QTest::newRow("truck without blank")
            << QList<QStringList>{{"Truck", "SN1", "0", "0"}, servOp} << "SN1//" << "AB12C34 | Job | 0 | 0 | 0 | 0 | 0 | 0 | ";
        QTest::newRow("truck without model")
            << QList<QStringList>{{"Truck", "SN1 FG25", "0", "0"}, servOp} << "SN1//FG25" << "AB12C34 | Job | 0 | 0 | 0 | 0 | 0 | 0 | ";
        QTest::newRow("job text without blank")
            << QList<QStringList>{{"Truck", "S B M", "0", "0"}, {"ServOp", "ABCDEFGHIJ", "0", "0"}} << "S/B/M"
            << "ABCDEFG | ABCDEFGHIJ | 0 | 0 | 0 | 0 | 0 | 0 | ";
        QTest::newRow("tire labour line is mounting")
            << QList<QStringList>{{"Truck", "S B M", "0", "0"}, servOp, {"Labor", "tire work Labor", "3", "55"}} << "S/B/M"
            << "AB12C34 | Job | 0 | 0 | 0 | 0 | 0 | 55 | ";
        QTest::newRow("tire labour line without price changes nothing")
            << QList<QStringList>{{"Truck", "S B M", "0", "0"}, servOp, {"Labor", "x", "2", "50"}, {"Labor", "TIRE", "3", "0"}}
            << "S/B/M" << "AB12C34 | Job | 0 | 50 | 2 | 0 | 0 | 0 | ";
        QTest::newRow("parts before any title are recommended")
            << QList<QStringList>{{"Truck", "S B M", "0", "0"}, servOp, {"P1", "Part", "2", "3"}} << "S/B/M"
            << "AB12C34 | Job | 0 | 0 | 0 | 0 | 0 | 0 |  | R:P1\tPart\t2.\t3.00";
        QTest::newRow("a part numbered like a marker is that marker")
            << QList<QStringList>{{"Truck", "S B M", "0", "0"}, servOp, {"Title", "Misc", "0", "0"}, {"supply", "My part", "4", "9"}}
            << "S/B/M" << "AB12C34 | Job | 0 | 0 | 0 | 0 | 9 | 0 | ";
        QTest::newRow("lines before the first job are dropped")
            << QList<QStringList>{{"P0", "Orphan", "1", "1"}, {"Notes", "lost", "0", "0"}, {"Truck", "S B M", "0", "0"}, servOp}
            << "S/B/M" << "AB12C34 | Job | 0 | 0 | 0 | 0 | 0 | 0 | ";
    }
    void foreignLines()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, truck);
        QFETCH(QString, job);
        QList<QVariantList> values;
        for (const QStringList& r : rows)
            values << QVariantList{21, int(values.size()), r[0], r[1], r[2].toDouble(), r[3].toDouble()};
        namespace q = db::quotes;
        db::insertRows(conn(), q::table, {q::XwQuoteID, q::LineItem, q::PartNo, q::Description, q::Qty, q::Price}, values);
        XwSupprt::LoadProposalLines(21);
        const QStringList got = pf::describeProposal();
        QCOMPARE(got.value(0), truck);
        QCOMPARE(got.value(1), job);
        QCOMPARE(Xwdeclr::ProposalJobCount, qint16(1));
    }

    void aFailedSaveKeepsTheOldLines()
    {
        pf::standardJob();
        XwSupprt::SaveProposalLines(30);
        const QStringList before = pf::lineRows(conn(), 30);
        // The insert fails after the old lines were deleted.
        pf::refuseLinesNamed(conn(), "FAIL");
        Xwdeclr::CurrentJob().AddItemRecParts("FAIL\tNew\t1\t1");
        // The save deletes key 30's old lines before inserting and fails on the FAIL row. The
        // unchanged rows afterwards show that the delete was undone along with the failed insert.
        QVERIFY_THROWS_EXCEPTION(db::DbError, XwSupprt::SaveProposalLines(30));
        QCOMPARE(pf::lineRows(conn(), 30), before);
    }
};

XW_TEST_MAIN(tst_ProposalLines, true)
#include "tst_ProposalLines.moc"
