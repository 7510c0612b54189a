/*
 * Runs the shared database layer against the backend the test run names. It covers key comparison
 * that folds only A to Z and drops end blanks, single and multi-key lookups, schema install and
 * numbered upgrade steps, and row-version triggers on SQLite and PostgreSQL. It also covers saves
 * and deletes through stored procedures that a stale row version refuses, and record sets and bulk
 * inserts. init gives each test a fresh TestDatabase, and cleanup closes the default and "second"
 * connections before dropping it, so no test sees another's rows. Tests that play another
 * workstation or an older database open a named connection and clear their handle before closing
 * it.
 */
#include "TestMain.h"
#include "WriteBetween.h"

#include "db/BulkInsert.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/SchemaInstaller.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"
#include "db/UsersTable.h"
#include "db/VersionedWrite.h"
#include "modDBFunctionsBrindlow.h"

#include <algorithm>
#include <optional>

using namespace modDBFunctionsBrindlow;
namespace u = db::users;

class tst_database : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    // Connection of the current test; set in init, cleared in cleanup before the connections
    // close.
    QSqlDatabase m_db;

    // A new user written through the update procedure, as a window saves a new record.
    db::RecordSet newUser(const QString& login, const QString& name = "Name")
    {
        // An empty record set of the Users columns. Filling login, name and admin and saving it
        // through UpdateByStoredProc inserts a row. The returned set carries the new key and
        // version, as newRecordGetsKeyAndVersion checks.
        db::RecordSet rs = db::StoredProcedures::getEmpty(m_db, u::table);
        rs.setValue(u::login, login);
        rs.setValue(u::name, name);
        rs.setValue(u::admin, 0);
        // qFatal stops the whole run, since every caller depends on the row existing.
        if (!UpdateByStoredProc(rs, u::table))
            qFatal("insert failed");
        return rs;
    }

    db::RecordSet readUser(const QSqlDatabase& conn, const QString& login)
    {
        // sqlText turns the braced names into quoted names for conn's backend. A brace naming no
        // column throws, as callersMistakesAreErrors shows.
        return db::select(conn, db::sqlText(conn, "SELECT * FROM {Users} WHERE {login} = ?"), {login});
    }

private slots:
    void init()
    {
        m_tdb.emplace();
        m_db = m_tdb->open();
    }
    // The handle is dropped before the connections close. "second" is closed even for tests that
    // never opened it.
    void cleanup()
    {
        m_db = QSqlDatabase();
        db::closeConnection();
        db::closeConnection("second");
        m_tdb.reset();
    }

    void backendIsTheOneAskedFor()
    {
        QCOMPARE(db::backendOf(m_db), TestDatabase::backend());
    }

    // Keys found with "=" as the original server found them: case and blanks at the end aside.
    void keyEqualsIgnoresCaseAndEndBlanks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("exact") << "AB-1" << QStringList{"AB-1", "ab-1  "};
        QTest::newRow("other case") << "ab-1" << QStringList{"AB-1", "ab-1  "};
        // Blanks after the key are ignored, like those after a stored key.
        QTest::newRow("blanks at the end of the key") << "AB-1   " << QStringList{"AB-1", "ab-1  "};
        // A blank followed by more text is part of the key, so only "AB-1 X" matches.
        QTest::newRow("more after a blank is another key") << "AB-1 X" << QStringList{"AB-1 X"};
        // Only blanks are dropped at the end; a tab stays, so "AB-1\t" matches only itself.
        QTest::newRow("a tab is no blank") << "AB-1\t" << QStringList{"AB-1\t"};
        // No prefix matching: "AB" finds neither "AB-1" nor "AB-10".
        QTest::newRow("prefix is not enough") << "AB" << QStringList{};
        QTest::newRow("blanks in front count") << " AB-1" << QStringList{};
        // The empty key finds both the empty key and the one of blanks only.
        QTest::newRow("empty key") << "" << QStringList{"", "   "};
        // Quote, backslash, brace and comma match as plain characters; only q and x fold to Q and
        // X.
        QTest::newRow("quotes, backslash, braces") << "q\"'\\{,}x" << QStringList{"Q\"'\\{,}X"};
    }
    void keyEqualsIgnoresCaseAndEndBlanks()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, found);
        const QStringList stored{"AB-1", "ab-1  ", "AB-1 X", "AB-1\t", "AB-10", "", "   ", "Q\"'\\{,}X"};
        QList<QVariantList> rows;
        for (const QString& s : stored)
            rows << QVariantList{s, "Described", 1.0, "TVN"};
        // Every row gets Mfr "TVN", so the lookups below can check the second column.
        db::insertRows(m_db, "PriceOEM", {"PartNo", "Description", "Price", "Mfr"}, rows);
        QVariantList params;
        // keyEquals returns an SQL condition on PartNo and appends the values it binds to params.
        const QString test = db::keyEquals(m_db, "PartNo", key, params);
        const db::RecordSet rs =
            db::select(m_db, db::sqlText(m_db, "SELECT {PartNo} FROM {PriceOEM} WHERE ") + test + db::sqlText(m_db, " ORDER BY {PartNo}"), params);
        QStringList got;
        for (int r = 0; r < rs.rowCount(); ++r)
            got << rs.value(r, "PartNo").toString();
        // Both lists are sorted, so the order the backend returns rows in does not matter.
        std::sort(got.begin(), got.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(got, found);

        // Many keys at once find what each finds alone.
        QSqlQuery q = db::selectByKeys(m_db, "PriceOEM", "PartNo", {"PartNo", "Mfr"}, {"nothing", key, QString(), "AB-1 Y"});
        QStringList many;
        while (q.next()) {
            QCOMPARE(q.value(1).toString(), QString("TVN"));
            many << q.value(0).toString();
        }
        std::sort(many.begin(), many.end());
        QCOMPARE(many, found);

        // Keys of two columns: every part must be found so.
        QSqlQuery two = db::selectByKeys(m_db, "PriceOEM", QStringList{"PartNo", "Mfr"}, {"PartNo"},
                                         QList<QStringList>{{key, "tvn "}, {key, "XYZ"}, {key, QString()}, {"nothing", "TVN"}});
        QStringList both;
        while (two.next())
            both << two.value(0).toString();
        std::sort(both.begin(), both.end());
        QCOMPARE(both, found);
    }

    // Only A to Z fold, on both backends: a PostgreSQL server whose locale folds every letter finds
    // what SQLite finds.
    void keyEqualsFoldsOnlyAToZ_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("found");
        // "ab" folds to "AB" while the é beside it must match exactly.
        QTest::newRow("A to Z beside a letter past Z") << "ab-\u00e9" << QStringList{"AB-\u00e9", "ab-\u00e9  "};
        QTest::newRow("a letter past Z in upper case") << "\u00c9-1" << QStringList{"\u00c9-1"};
        QTest::newRow("a letter past Z in lower case") << "\u00e9-1" << QStringList{"\u00e9-1"};
        // Ω is stored and ω asked for. Folding beyond A to Z would find it; here nothing does.
        QTest::newRow("stored only in the other case") << "\u03c9" << QStringList{};
        // "k1" finds "K1" but not the row starting with the Kelvin sign.
        QTest::newRow("a sign that folds into A to Z") << "k1" << QStringList{"K1"};
    }
    void keyEqualsFoldsOnlyAToZ()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, found);
        // The expectations stay those of A-to-Z folding after this call on PriceOEM.PartNo.
        TestDatabase::foldEveryLetter(m_db, "PriceOEM", "PartNo");
        // The Kelvin sign folds to k by a locale.
        const QStringList stored{"AB-\u00e9", "ab-\u00e9  ", "\u00c9-1", "\u00e9-1", "\u03a9", "K1", "\u212a1"};
        QList<QVariantList> rows;
        for (const QString& s : stored)
            rows << QVariantList{s, "Described", 1.0, "TVN"};
        db::insertRows(m_db, "PriceOEM", {"PartNo", "Description", "Price", "Mfr"}, rows);
        QVariantList params;
        const QString test = db::keyEquals(m_db, "PartNo", key, params);
        const db::RecordSet rs = db::select(m_db, db::sqlText(m_db, "SELECT {PartNo} FROM {PriceOEM} WHERE ") + test, params);
        QStringList got;
        for (int r = 0; r < rs.rowCount(); ++r)
            got << rs.value(r, "PartNo").toString();
        QSqlQuery q = db::selectByKeys(m_db, "PriceOEM", "PartNo", {"PartNo"}, {key});
        QStringList many;
        while (q.next())
            many << q.value(0).toString();
        std::sort(got.begin(), got.end());
        std::sort(many.begin(), many.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(got, found);
        QCOMPARE(many, found);
        // The client's fold of a key is the same.
        for (const QString& s : stored)
            QCOMPARE(db::foldKey(s.trimmed()) == db::foldKey(key), found.contains(s));
    }

    // The schema is already in place after open, so a second install does nothing and returns an
    // empty list.
    void installingTwiceChangesNothing()
    {
        QVERIFY(m_db.tables().contains("users", Qt::CaseInsensitive));
        QCOMPARE(db::installSchema(m_db), QStringList());
    }

    // An old Users table of three columns with one row. The install must add the missing columns,
    // kirb among them, keep the row, and install the triggers that set concur_ts on update. A
    // second install does nothing.
    void upgradeAddsMissingColumnsAndTriggers()
    {
        TestDatabase bare(false);
        QSqlDatabase old = bare.open("old");
        db::exec(old, db::sqlText(old, "CREATE TABLE {Users} ({ID} INTEGER PRIMARY KEY, {login} VARCHAR(8), "
                                       "{password} VARCHAR(20))"));
        db::exec(old, db::sqlText(old, "INSERT INTO {Users} ({ID}, {login}) VALUES (1, 'keep')"));
        const QStringList done = db::installSchema(old);
        QVERIFY2(done.contains("column Users.kirb"), qPrintable(done.join("; ")));
        QCOMPARE(db::scalar(old, db::sqlText(old, "SELECT {login} FROM {Users}")).toString(), QString("keep"));
        db::exec(old, db::sqlText(old, "UPDATE {Users} SET {name} = 'x'"));
        QVERIFY(!db::scalar(old, db::sqlText(old, "SELECT {concur_ts} FROM {Users}")).isNull());
        QCOMPARE(db::installSchema(old), QStringList());
        // The handle is dropped before the "old" connection is closed.
        old = QSqlDatabase();
        db::closeConnection("old");
    }

    void upgradeStepsRunInOrderOnce()
    {
        const int at = db::schemaVersion(m_db);
        // The current layout is the last built-in step's version, or 1 when there are none.
        QCOMPARE(at, int(db::upgradeSteps().empty() ? 1 : db::upgradeSteps().back().version));
        QStringList ran;
        const std::vector<db::UpgradeStep> steps = {
            {at + 1, "names in upper case",
             [&ran](const QSqlDatabase& c, db::Backend) {
                 ran << "2";
                 db::exec(c, db::sqlText(c, "UPDATE {Users} SET {name} = upper({name})"));
             }},
            {at + 2, "names marked",
             [&ran](const QSqlDatabase& c, db::Backend) {
                 ran << "3";
                 db::exec(c, db::sqlText(c, "UPDATE {Users} SET {name} = {name} || '!'"));
             }},
        };
        newUser("ann", "Ann");
        // installSchema reports each step it ran by version and description, in order, then the
        // new layout version.
        QCOMPARE(db::installSchema(m_db, steps),
                 QStringList({QString("upgrade %1: names in upper case").arg(at + 1), QString("upgrade %1: names marked").arg(at + 2),
                              QString("layout version %1").arg(at + 2)}));
        QCOMPARE(ran, QStringList({"2", "3"}));
        QCOMPARE(readUser(m_db, "ann").text(u::name), "ANN!");
        QCOMPARE(db::schemaVersion(m_db), at + 2);
        // A second install with the same steps runs neither again: ran keeps its two entries.
        QCOMPARE(db::installSchema(m_db, steps), QStringList());
        QCOMPARE(ran.size(), 2);

        // A new database starts in the latest layout: no step runs.
        TestDatabase fresh(false);
        // A new database starts in the latest layout: no step runs, yet its version is at + 2.
        QSqlDatabase other = fresh.open("second");
        ran.clear();
        db::installSchema(other, steps);
        QCOMPARE(ran, QStringList());
        QCOMPARE(db::schemaVersion(other), at + 2);
        other = QSqlDatabase();
        db::closeConnection("second");
    }

    // A database of layout 3 (job codes and sub-codes required, a customer's CusXwIDCode whole)
    // takes Nulls and amounts after the upgrade, with its rows, row versions, key counter,
    // unique index and row-version triggers as they were.
    void upgradeRelaxesCopiedColumns()
    {
        // Builds layout-3 forms of ServJobs and tblCustomer from today's definitions. JobCode and
        // JobSubCode are made not null and CusXwIDCode made BigInt. Both tables are then dropped
        // and made again in that form.
        const db::Backend b = db::backendOf(m_db);
        db::Table jobs = *db::findTable("ServJobs");
        db::Table customers = *db::findTable("tblCustomer");
        for (db::Column& c : jobs.columns)
            c.notNull = c.notNull || c.name == "JobCode" || c.name == "JobSubCode";
        for (db::Column& c : customers.columns)
            if (c.name == "CusXwIDCode")
                c.type = db::ColumnType::BigInt;
        for (const db::Table* t : {&jobs, &customers}) {
            db::exec(m_db, "DROP TABLE " + db::quoteName(m_db, t->name));
            for (const QString& statement : db::createStatements(*t, b))
                db::exec(m_db, statement);
        }
        // Marks the database as layout 3, so installSchema runs upgrades 4 and 5.
        db::exec(m_db, "UPDATE " + db::quoteName(m_db, "SchemaVersion") + " SET " + db::quoteName(m_db, "Version") + " = 3");
        db::exec(m_db, db::sqlText(m_db, "INSERT INTO {ServJobs} ({JobCode}, {JobSubCode}, {jobtitle}) VALUES ('10', 1, 'Brakes')"));
        // Under layout 3 a job without JobSubCode is refused.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::exec(m_db, db::sqlText(m_db, "INSERT INTO {ServJobs} ({JobCode}) VALUES ('11')")));
        for (const char* no : {"C1", "C2", "C3"})
            db::exec(m_db, db::sqlText(m_db, "INSERT INTO {tblCustomer} ({CustomerNo}, {CusXwIDCode}) VALUES (?, 12)"), {no});
        // Deleting C3 leaves keys 1 and 2, so the key counter can be checked after the tables are
        // rebuilt.
        db::exec(m_db, db::sqlText(m_db, "DELETE FROM {tblCustomer} WHERE {CustomerNo} = 'C3'"));
        // Row versions as hex, in version order, to compare before and after the upgrade.
        auto versions = [this](const QString& table) {
            QStringList out;
            QSqlQuery q = db::exec(m_db, db::sqlText(m_db, "SELECT {concur_ts} FROM {" + table + "} ORDER BY 1"));
            while (q.next())
                out << QString::fromLatin1(q.value(0).toByteArray().toHex());
            return out;
        };
        const QStringList jobVersions = versions("ServJobs"), customerVersions = versions("tblCustomer");
        QCOMPARE(jobVersions.size(), 1);
        QVERIFY(!jobVersions[0].isEmpty());

        const QStringList done = db::installSchema(m_db);
        QVERIFY2(done.contains("upgrade 4: copied and imported columns take Null"), qPrintable(done.join("; ")));
        QVERIFY2(done.contains("upgrade 5: the customer's CusXwIDCode holds amounts"), qPrintable(done.join("; ")));
        // The tables were made anew with what they had: no index or trigger wanted making again.
        QStringList made = done;
        // With the upgrade lines removed, nothing else may mention an index or triggers. The
        // rebuilt tables kept theirs.
        made.removeIf([](const QString& d) { return d.startsWith("upgrade "); });
        QVERIFY2(!made.join(";").contains("index ") && !made.join(";").contains("triggers"), qPrintable(done.join("; ")));
        QCOMPARE(db::installSchema(m_db), QStringList());
        // The rows kept their versions through the copy.
        QCOMPARE(versions("ServJobs"), jobVersions);
        QCOMPARE(versions("tblCustomer"), customerVersions);

        db::exec(m_db, db::sqlText(m_db, "INSERT INTO {ServJobs} ({JobCode}, {jobtitle}) VALUES ('11', 'No sub-code')"));
        db::exec(m_db, db::sqlText(m_db, "INSERT INTO {ServJobs} ({jobtitle}) VALUES ('Neither')"));
        // The unique index still refuses a second ('10', 1) job.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::exec(m_db, db::sqlText(m_db, "INSERT INTO {ServJobs} ({JobCode}, {JobSubCode}) VALUES ('10', 1)")));
        QCOMPARE(db::scalar(m_db, db::sqlText(m_db, "SELECT count(*) FROM {ServJobs} WHERE {concur_ts} IS NOT NULL")).toInt(), 3);
        db::exec(m_db, db::sqlText(m_db, "UPDATE {ServJobs} SET {jobtitle} = 'Brakes!' WHERE {JobCode} = '10'"));
        // The update trigger still gives the updated row a new version.
        QVERIFY(!versions("ServJobs").contains(jobVersions[0]));

        db::exec(m_db, db::sqlText(m_db, "INSERT INTO {tblCustomer} ({CustomerNo}, {CusXwIDCode}) VALUES ('C4', 0.12)"));
        const db::RecordSet rs = db::select(m_db, db::sqlText(m_db, "SELECT {CustomerID}, {CusXwIDCode} FROM {tblCustomer} ORDER BY 1"));
        QCOMPARE(rs.rowCount(), 3);
        QCOMPARE(rs.row(0).at(1).toDouble(), 12.0);
        // C4 gets key 4, not 3: the counter went on past the deleted C3.
        QCOMPARE(rs.row(2).at(0).toInt(), 4); // the key counter went on past the deleted row
        QCOMPARE(rs.row(2).at(1).toDouble(), 0.12);
    }

    // The first step changes the name, and the second fails on a table that does not exist. The
    // exception reaches the caller, and the checks show the name and the layout version as they
    // were.
    void failedInstallLeavesTheDatabaseAsItWas()
    {
        newUser("ann", "Ann");
        const int at = db::schemaVersion(m_db);
        const std::vector<db::UpgradeStep> steps = {
            {at + 1, "names in upper case",
             [](const QSqlDatabase& c, db::Backend) { db::exec(c, db::sqlText(c, "UPDATE {Users} SET {name} = upper({name})")); }},
            {at + 2, "broken", [](const QSqlDatabase& c, db::Backend) { db::exec(c, "UPDATE no_such_table SET x = 1"); }},
        };
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::installSchema(m_db, steps));
        QCOMPARE(readUser(m_db, "ann").text(u::name), "Ann");
        QCOMPARE(db::schemaVersion(m_db), at);
    }

    void missingIndexesAndTriggersAreFoundByName()
    {
        const db::Table& users = *db::findTable(u::table);
        const db::Backend b = db::backendOf(m_db);
        // Drops the second index of Users and the last of its row-version triggers. PostgreSQL's
        // DROP TRIGGER needs the table named, SQLite's does not.
        db::exec(m_db, "DROP INDEX " + db::quoteName(m_db, db::indexName(users, users.indexes[1])));
        const QString trigger = db::triggerNames(users, b).last();
        db::exec(m_db, "DROP TRIGGER " + db::quoteName(m_db, trigger)
                           + (b == db::Backend::PostgreSQL ? " ON " + db::quoteName(m_db, u::table) : QString()));
        // installSchema finds exactly these two missing by name and makes them again.
        QCOMPARE(db::installSchema(m_db), QStringList({"index " + db::indexName(users, users.indexes[1]),
                                                        "row-version triggers of Users"}));
        const db::RecordSet before = newUser("bob");
        db::exec(m_db, db::sqlText(m_db, "UPDATE {Users} SET {name} = 'x' WHERE {login} = 'bob'"));
        // The remade trigger gives the updated row a new version.
        QVERIFY(readUser(m_db, "bob").value(db::kConcurTs) != before.value(db::kConcurTs));
    }

    // On SQLite the row version comes from triggers: a new row is written twice (the row, its
    // version) and an update twice, however the database was made; rows of a bulk insert, which
    // bring their versions, once each. An upgraded database gets the triggers too.
    void sqliteRowVersionWrites()
    {
        if (db::backendOf(m_db) != db::Backend::SQLite)
            QSKIP("PostgreSQL sets the version before the row is written");
        const db::Table& users = *db::findTable(u::table);
        const QString insert = db::triggerNames(users, db::Backend::SQLite).at(0);
        const QString update = db::triggerNames(users, db::Backend::SQLite).at(1);
        // total_changes counts rows the connection changed, trigger writes included. The
        // difference around one statement is that statement's writes.
        auto writes = [this](const QString& sql) {
            const qint64 before = db::scalar(m_db, "SELECT total_changes()").toLongLong();
            db::exec(m_db, db::sqlText(m_db, sql));
            return db::scalar(m_db, "SELECT total_changes()").toLongLong() - before;
        };
        for (const bool upgraded : {false, true}) {
            if (upgraded) {
                // As the first layout made it: the update trigger also rewrote the insert trigger's version.
                db::exec(m_db, "DROP TRIGGER " + db::quoteName(m_db, update));
                // Both old triggers set a new random version by an UPDATE after the write. An
                // insert then costs three writes: the row, the insert trigger's update, and the
                // update trigger firing on that update.
                db::exec(m_db, "CREATE TRIGGER " + db::quoteName(m_db, update) + " AFTER UPDATE ON \"Users\" BEGIN "
                               "UPDATE \"Users\" SET \"concur_ts\" = randomblob(8) WHERE rowid = NEW.rowid; END");
                db::exec(m_db, "DROP TRIGGER " + db::quoteName(m_db, insert));
                db::exec(m_db, "CREATE TRIGGER " + db::quoteName(m_db, insert) + " AFTER INSERT ON \"Users\" BEGIN "
                               "UPDATE \"Users\" SET \"concur_ts\" = randomblob(8) WHERE rowid = NEW.rowid; END");
                // Layout 1 makes installSchema run upgrades 2 and 3, which replace these triggers.
                db::exec(m_db, "UPDATE \"SchemaVersion\" SET \"Version\" = 1");
                QCOMPARE(writes("INSERT INTO {Users} ({login}, {name}) VALUES ('old', 'x')"), 3);
                const QStringList done = db::installSchema(m_db);
                QVERIFY2(done.contains("upgrade 2: row-version triggers of SQLite tables write a new row once"), qPrintable(done.join("; ")));
                QVERIFY2(done.contains("upgrade 3: row-version triggers of SQLite tables keep the version a new row brings"),
                         qPrintable(done.join("; ")));
            }
            const QString login = upgraded ? "after" : "new";
            // With the current triggers, an insert and an update each cost two writes.
            QCOMPARE(writes("INSERT INTO {Users} ({login}, {name}) VALUES ('" + login + "', 'x')"), 2);
            const QByteArray inserted = readUser(m_db, login).value(db::kConcurTs).toByteArray();
            QVERIFY(!inserted.isEmpty());
            QCOMPARE(writes("UPDATE {Users} SET {name} = 'y' WHERE {login} = '" + login + "'"), 2);
            QVERIFY(readUser(m_db, login).value(db::kConcurTs).toByteArray() != inserted);

            const qint64 before = db::scalar(m_db, "SELECT total_changes()").toLongLong();
            const QStringList logins = {login + "1", login + "2", login + "3"};
            QList<QVariantList> rows;
            for (const QString& l : logins)
                rows << QVariantList{l, "x", 0};
            // Three bulk rows cost three changes in all, and each row still has its own non-empty
            // version.
            QCOMPARE(db::BulkInsert(m_db, u::table, {u::login, u::name, u::admin}).insert(rows), 3);
            QCOMPARE(db::scalar(m_db, "SELECT total_changes()").toLongLong() - before, 3);
            QSet<QByteArray> versions;
            for (const QString& l : logins)
                versions << readUser(m_db, l).value(db::kConcurTs).toByteArray();
            QCOMPARE(versions.size(), 3);
            QVERIFY(!versions.contains(QByteArray()));
            QCOMPARE(writes("UPDATE {Users} SET {name} = 'y' WHERE {login} = '" + logins[0] + "'"), 2);
            QVERIFY(!versions.contains(readUser(m_db, logins[0]).value(db::kConcurTs).toByteArray()));
            // An empty version, as sqlite3 .import writes an empty field, is replaced.
            for (const char* empty : {"''", "X''"}) {
                const QString l = login + "-empty" + (empty[0] == 'X' ? "-blob" : "");
                QCOMPARE(writes("INSERT INTO {Users} ({login}, {name}, concur_ts) VALUES ('" + l + "', 'x', " + empty + ")"), 2);
                QCOMPARE(readUser(m_db, l).value(db::kConcurTs).toByteArray().size(), 8);
            }
        }
    }

    // On PostgreSQL the version is set before the row is written: a new row that brings one
    // keeps it (a bulk insert's rows take theirs from the trigger's sequence), every update gets a
    // new one. A database of the layout with one trigger for both gets the two.
    void postgresRowVersions()
    {
        if (db::backendOf(m_db) != db::Backend::PostgreSQL)
            QSKIP("SQLite's triggers are tried above");
        const db::Table& users = *db::findTable(u::table);
        const QStringList triggers = db::triggerNames(users, db::Backend::PostgreSQL);
        auto triggerCount = [this](const QString& name) {
            // Counts triggers of that name in PostgreSQL's catalogue, with the name compared in
            // lower case.
            return db::scalar(m_db, "SELECT count(*) FROM pg_trigger WHERE tgname = ?", {name.toLower()}).toInt();
        };
        auto version = [this](const QString& login) { return readUser(m_db, login).value(db::kConcurTs).toByteArray(); };
        for (const bool upgraded : {false, true}) {
            if (upgraded) {
                // Replaces the two triggers with the older single trigger for insert and update,
                // then marks layout 7. installSchema must then run upgrade 8, remove
                // Users_concur_ts and make the two again.
                for (const QString& t : triggers)
                    db::exec(m_db, "DROP TRIGGER " + db::quoteName(m_db, t) + " ON " + db::quoteName(m_db, u::table));
                db::exec(m_db, "CREATE TRIGGER " + db::quoteName(m_db, "Users_concur_ts") + " BEFORE INSERT OR UPDATE ON "
                                   + db::quoteName(m_db, u::table) + " FOR EACH ROW EXECUTE FUNCTION set_concur_ts()");
                db::exec(m_db, "UPDATE " + db::quoteName(m_db, "SchemaVersion") + " SET " + db::quoteName(m_db, "Version") + " = 7");
                const QStringList done = db::installSchema(m_db);
                QVERIFY2(done.contains("upgrade 8: row-version triggers of PostgreSQL tables keep the version a new row brings"),
                         qPrintable(done.join("; ")));
                QCOMPARE(triggerCount("Users_concur_ts"), 0);
            }
            for (const QString& t : triggers)
                QCOMPARE(triggerCount(t), 1);
            const QString login = upgraded ? "after" : "new";
            db::exec(m_db, db::sqlText(m_db, "INSERT INTO {Users} ({login}, {name}) VALUES ('" + login + "', 'x')"));
            const QByteArray inserted = version(login);
            QCOMPARE(inserted.size(), 8);
            db::exec(m_db, db::sqlText(m_db, "UPDATE {Users} SET {name} = 'y' WHERE {login} = '" + login + "'"));
            QVERIFY(version(login) != inserted);
            // One brought is kept; an empty one, as a loader of text files writes, is none.
            db::exec(m_db, db::sqlText(m_db, "INSERT INTO {Users} ({login}, {name}, concur_ts) VALUES (?, 'x', ?)"),
                     {login + "-own", QByteArray("\x01\x02\x03")});
            QCOMPARE(version(login + "-own"), QByteArray("\x01\x02\x03"));
            db::exec(m_db, db::sqlText(m_db, "INSERT INTO {Users} ({login}, {name}, concur_ts) VALUES (?, 'x', ?)"),
                     {login + "-empty", QByteArray("")});
            QCOMPARE(version(login + "-empty").size(), 8);

            QStringList logins;
            QList<QVariantList> rows;
            // More rows than BulkInsert::kFewRows, and each must get its own 8-byte version.
            for (int i = 0; i < db::BulkInsert::kFewRows + 4; ++i) {
                logins << login + QString::number(i);
                rows << QVariantList{logins.last(), "x", 0};
            }
            QCOMPARE(db::BulkInsert(m_db, u::table, {u::login, u::name, u::admin}).insert(rows), qint64(rows.size()));
            QSet<QByteArray> versions{inserted, version(login)};
            for (const QString& l : logins) {
                QCOMPARE(version(l).size(), 8);
                versions << version(l);
            }
            // Every version differs: those of the login's insert and update plus one per bulk row.
            QCOMPARE(versions.size(), logins.size() + 2);
            db::exec(m_db, db::sqlText(m_db, "UPDATE {Users} SET {name} = 'y' WHERE {login} = '" + logins[0] + "'"));
            QVERIFY(!versions.contains(version(logins[0])));
        }
    }

    void callersMistakesAreErrors_data()
    {
        QTest::addColumn<int>("mistake");
        QTest::newRow("placeholder naming no column") << 0;
        QTest::newRow("value for no parameter") << 1;
        QTest::newRow("field number out of range") << 2;
        QTest::newRow("row out of range") << 3;
        QTest::newRow("more values than fields") << 4;
    }
    void callersMistakesAreErrors()
    {
        QFETCH(int, mistake);
        // Two fields, A and B, and one row.
        db::RecordSet rs({"A", "B"}, {{1, 2}});
        switch (mistake) {
        case 0:
            // {logon} names no column of Users.
            QVERIFY_THROWS_EXCEPTION(db::DbError, db::sqlText(m_db, "SELECT {logon} FROM {Users}"));
            break;
        case 1:
            QVERIFY_THROWS_EXCEPTION(db::DbError,
                                     db::StoredProcedures::call(m_db, "kv_Users_UPDATE", {{"@login", "x"}, {"@logon", "y"}}));
            QCOMPARE(db::scalar(m_db, db::sqlText(m_db, "SELECT count(*) FROM {Users} WHERE {login} = 'x'")).toInt(), 0);
            break;
        case 2:
            // Field index 2 of two fields, then row 1 of one row and row -1.
            QVERIFY_THROWS_EXCEPTION(db::DbError, rs.value(2));
            break;
        case 3:
            QVERIFY_THROWS_EXCEPTION(db::DbError, rs.value(1, "A"));
            QVERIFY_THROWS_EXCEPTION(db::DbError, rs.row(-1));
            break;
        case 4:
            // Three values for two fields.
            QVERIFY_THROWS_EXCEPTION(db::DbError, rs.appendRow({1, 2, 3}));
            break;
        }
        // A parameter without a matching field is still sent without a value.
        QVERIFY(db::StoredProcedures::call(m_db, "kv_Users_UPDATE", {{"@login", "z"}}).rowsAffected == 1);
    }

    void rowVersionMovesOnEveryWrite()
    {
        // A row inserted without a version gets 8 bytes, and the update that follows gets a
        // different 8.
        db::exec(m_db, db::sqlText(m_db, "INSERT INTO {Users} ({login}) VALUES (?)"), {"plain"});
        const QByteArray v1 = readUser(m_db, "plain").value(db::kConcurTs).toByteArray();
        QCOMPARE(v1.size(), 8);
        db::exec(m_db, db::sqlText(m_db, "UPDATE {Users} SET {name} = ? WHERE {login} = ?"), {"n", "plain"});
        const QByteArray v2 = readUser(m_db, "plain").value(db::kConcurTs).toByteArray();
        QCOMPARE(v2.size(), 8);
        QVERIFY(v1 != v2);
    }

    void textComparesWithoutCase()
    {
        // Look-ups by login ignore case, and a login differing only in case is refused as a
        // duplicate.
        newUser("Admin2");
        QCOMPARE(readUser(m_db, "ADMIN2").rowCount(), 1);
        QCOMPARE(readUser(m_db, "admin2").rowCount(), 1);
        // The log-in is unique without regard to case.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
            db::exec(m_db, db::sqlText(m_db, "INSERT INTO {Users} ({login}) VALUES (?)"), {"aDmIn2"}));
    }

    void newRecordGetsKeyAndVersion()
    {
        db::RecordSet rs = newUser("new1");
        // The saved record set carries the new key and version, the same as a fresh read gives.
        QVERIFY(rs.value(u::ID).toInt() > 0);
        QCOMPARE(rs.value(db::kConcurTs).toByteArray().size(), 8);
        db::RecordSet back = readUser(m_db, "new1");
        QCOMPARE(back.value(u::ID).toInt(), rs.value(u::ID).toInt());
        QCOMPARE(back.value(db::kConcurTs).toByteArray(), rs.value(db::kConcurTs).toByteArray());
        // The read-back version is good for a second save without a reload.
        rs.setValue(u::name, "again");
        QVERIFY(UpdateByStoredProc(rs, u::table));
    }

    // Another workstation changes a new row right after its insert and before the writer learns
    // its version: the writer's next save of the row is refused, not written over theirs.
    void changeRightAfterTheInsertIsNotOverwritten()
    {
        // The other workstation sets the name to "theirs" on its own connection. other.written
        // confirms that write happened.
        WriteBetween other([this] {
            const QSqlDatabase second = m_tdb->openOtherWorkstation("second");
            db::exec(second, db::sqlText(second, "UPDATE {Users} SET {name} = ? WHERE {login} = ?"), {"theirs", "race"});
        });
        db::RecordSet mine = newUser("race", "mine");
        other.finish();
        QVERIFY(other.written);
        mine.setValue(u::name, "mine again");
        // The save is refused because the version mine holds is no longer the row's, so "theirs"
        // stays.
        QVERIFY(!UpdateByStoredProc(mine, u::table));
        QCOMPARE(readUser(m_db, "race").text(u::name), QString("theirs"));
    }

    void parameterNamesMatchFieldsWithoutCase()
    {
        newUser("case1");
        // Aliases in other cases than the column names. setValue("Name") and the table "USERS"
        // must still match.
        db::RecordSet rs = db::select(m_db, db::sqlText(m_db, "SELECT {ID} AS id, {LOGIN} AS Login, {name} AS NAME, "
                                                              "{concur_ts} AS CONCUR_TS FROM {Users} WHERE {login} = ?"),
                                      {"case1"});
        rs.setValue("Name", "Renamed");
        QVERIFY(UpdateByStoredProc(rs, "USERS"));
        QCOMPARE(readUser(m_db, "case1").text(u::name), QString("Renamed"));
        // A column the record set does not hold is left as it was.
        QCOMPARE(readUser(m_db, "case1").value(u::admin).toInt(), 0);
    }

    void staleVersionWritesNothing()
    {
        db::RecordSet mine = newUser("stale");
        db::exec(m_db, db::sqlText(m_db, "UPDATE {Users} SET {name} = 'other' WHERE {login} = 'stale'"));
        mine.setValue(u::name, "mine");
        // An update from elsewhere changed the version, so both the save and the delete carrying
        // the old one are refused and the row stays.
        QVERIFY(!UpdateByStoredProc(mine, u::table));
        QCOMPARE(readUser(m_db, "stale").text(u::name), QString("other"));
        QVERIFY(!DeleteByStoredProc(mine.value(u::ID).toInt(), u::ID, mine.value(db::kConcurTs), u::table));
        QCOMPARE(readUser(m_db, "stale").rowCount(), 1);

        db::RecordSet fresh = readUser(m_db, "stale");
        // With the current version the delete goes through. The key field is also found as
        // lowercase "id".
        QVERIFY(DeleteByStoredProc(fresh.value(u::ID).toInt(), "id", fresh.value(db::kConcurTs), u::table));
        QCOMPARE(readUser(m_db, "stale").rowCount(), 0);
    }

    void deleteReportsNonZeroWhenNothingMatches()
    {
        // No row has ID 99999: the delete procedure returns 1, not 0.
        const auto r = db::StoredProcedures::call(m_db, "kv_Users_DELETE",
                                                  {{"@ID", 99999}, {"@CONCUR_TS", QByteArray(8, 'x')}});
        QCOMPARE(r.returnValue, 1);
        // Asking for the parameters of a procedure that does not exist throws.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::StoredProcedures::parameters("kv_NoSuch_UPDATE"));
    }

    void twoWorkstationsEditOneRow()
    {
        newUser("shared");
        // Both connections read the row at the same version. The first save moves it, so the
        // second is refused.
        QSqlDatabase other = m_tdb->open("second");
        db::RecordSet a = readUser(m_db, "shared");
        db::RecordSet b = readUser(other, "shared");
        a.setValue(u::name, "first");
        QVERIFY(UpdateByStoredProc(a, u::table, m_db));
        b.setValue(u::name, "second");
        QVERIFY(!UpdateByStoredProc(b, u::table, other));
        QCOMPARE(readUser(other, "shared").text(u::name), QString("first"));
        other = QSqlDatabase();
    }

    void manyRowsInOneTransaction()
    {
        QList<QVariantList> rows;
        // Every third name is Null: i % 3 == 0 for i from 0 to 1233 gives 412 rows.
        for (int i = 0; i < 1234; ++i)
            rows << QVariantList{QString("u%1").arg(i), (i % 3 == 0) ? QVariant() : QVariant(QString("n%1").arg(i)), i % 2};
        {
            db::Transaction t(m_db);
            QCOMPARE(db::insertRows(m_db, u::table, {u::login, u::name, u::kirb}, rows), qint64(1234));
            t.commit();
        }
        QCOMPARE(db::scalar(m_db, db::sqlText(m_db, "SELECT count(*) FROM {Users}")).toInt(), 1234);
        QCOMPARE(db::scalar(m_db, db::sqlText(m_db, "SELECT count(*) FROM {Users} WHERE {name} IS NULL")).toInt(), 412);

        // A failing statement rolls the whole transaction back.
        try {
            db::Transaction t(m_db);
            // "U1" duplicates "u1" without regard to case. The failure undoes "fresh" too, and the
            // count stays 1234.
            db::insertRows(m_db, u::table, {u::login}, {{"fresh"}, {"U1"}});
            t.commit();
            QFAIL("duplicate accepted");
        } catch (const db::DbError&) {
        }
        QCOMPARE(readUser(m_db, "fresh").rowCount(), 0);
        QCOMPARE(db::scalar(m_db, db::sqlText(m_db, "SELECT count(*) FROM {Users}")).toInt(), 1234);
    }

    void longTextRoundTrips()
    {
        // Letter texts run to thousands of characters.
        QString text;
        // Over 9000 characters, ending in non-ASCII ones, written to the password column and read
        // back whole.
        for (int i = 0; text.size() < 9000; ++i)
            text += QString("line %1 with text; ").arg(i);
        text += QString::fromUtf8("é ü");
        newUser("long");
        db::exec(m_db, db::sqlText(m_db, "UPDATE {Users} SET {password} = ? WHERE {login} = ?"), {text, "long"});
        QCOMPARE(readUser(m_db, "long").text(u::password), text);
    }

    void recordSetFieldsAreCaseBlind()
    {
        newUser("rs");
        db::RecordSet rs = readUser(m_db, "rs");
        QCOMPARE(rs.text("LOGIN"), QString("rs"));
        // Field names match without case, an unknown name throws, and moving past the one row
        // reaches the end.
        QVERIFY(rs.fieldIndex("Password") >= 0);
        QVERIFY_THROWS_EXCEPTION(db::DbError, rs.value("nosuch"));
        rs.moveNext();
        QVERIFY(rs.eof());
    }

    // A single-value look-up tells "no row" from a row whose value is Null, and takes the first row.
    void firstValueTellsNoRowFromNull()
    {
        newUser("fb", "Bea");
        newUser("fa", "Al");
        const QString names = db::sqlText(
            m_db, "SELECT {name} FROM {Users} WHERE {login} IN ('fa', 'fb') AND {login} >= ? ORDER BY {login}");
        // No login is >= 'fz', so there is no row and the optional is empty. With "fa" both rows
        // come back, ordered by login, and the first gives "Al".
        QVERIFY(!db::firstValue(m_db, names, {"fz"}).has_value());
        QCOMPARE(db::firstValue(m_db, names, {"fa"}).value().toString(), QString("Al"));
        // The row exists but xwplus holds Null: a value that is null, not an empty optional.
        const auto null = db::firstValue(m_db, db::sqlText(m_db, "SELECT {xwplus} FROM {Users} WHERE {login} = ?"), {"fa"});
        QVERIFY(null.has_value());
        QVERIFY(null->isNull());
    }

    void refusedConnectionIsAnError()
    {
        // An unknown DSN and an unreachable server are both thrown as DbError.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::openInstallationConnection("no_such_dsn", "bad"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::openInstallationConnection(TestDatabase::unreachableDsn(), "bad"));
    }
};

XW_TEST_MAIN(tst_database, true)
#include "tst_database.moc"
