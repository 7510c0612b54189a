/*
 * Checks every converter that conversion::frames() lists against the schema's table descriptions
 * from db::findTable; no database is opened. The data function makes one row per box, named by the
 * converter's table and carrying the frame's caption and the box index. The test finds the frame
 * by that caption and gathers the problems() lines for the main table and for each child table. It
 * adds the converter's own rules: test columns need log names, the log has one value per test
 * column, children need a parent key, and the joined child must be one of the children. All lines
 * go into one failure.
 */
#include "TestMain.h"

#include "Converters.h"
#include "db/Schema.h"

// Every converter against the shared database's schema: a misspelt table or column, a key that is
// no integer or a cut on a column that is no text shows here, not when an administrator converts.
class tst_Converters : public QObject
{
    Q_OBJECT

    // What is wrong with one destination table's side of a converter, as lines.
    static QStringList problems(const QString& tableName, const QString& key, const QString& link,
                                const QList<conversion::ColumnCopy>& columns, const QStringList& test)
    {
        QStringList out;
        // An unknown table gives this single line, since none of its columns can then be checked.
        const db::Table* t = db::findTable(tableName);
        if (!t)
            return {tableName + ": no such table"};
        // AutoKey counts as an integer, so a key the database gives passes as a key column.
        const auto isInteger = [](db::ColumnType type) {
            return type == db::ColumnType::AutoKey || type == db::ColumnType::Integer || type == db::ColumnType::BigInt
                   || type == db::ColumnType::SmallInt;
        };
        // A main table has no link, so its empty link is skipped; a child checks both its key and
        // its link.
        for (const QString& k : {key, link}) {
            if (k.isEmpty())
                continue;
            const db::Column* c = t->column(k);
            if (!c)
                out << tableName + "." + k + ": no such key column";
            else if (!isInteger(c->type))
                out << tableName + "." + k + ": a key that is no integer";
        }
        // Destination names are kept lower-cased, so "CustNo" and "custno" count as one column in
        // the checks below.
        QStringList written;
        for (const conversion::ColumnCopy& copy : columns) {
            const db::Column* c = t->column(copy.dest);
            // Added before the existence check, so a misspelt column written twice is still
            // reported as twice.
            written << copy.dest.toLower();
            if (!c) {
                out << tableName + "." + copy.dest + ": no such column";
                continue;
            }
            // A text column of size 0 counts as unlimited. A size of 10 fails and sizes of 16 and
            // 0 pass.
            if (copy.change == conversion::ColumnCopy::Change::First16
                && (c->type != db::ColumnType::Text || (c->size > 0 && c->size < 16)))
                out << tableName + "." + copy.dest + ": cut to 16 characters but no text of 16 or more";
            if (copy.change == conversion::ColumnCopy::Change::DateText && c->type != db::ColumnType::DateTime)
                out << tableName + "." + copy.dest + ": date text into a column that holds no date";
            // The column is compared with the table's key name ignoring case.
            if (c->name.compare(t->key, Qt::CaseInsensitive) == 0 && c->type == db::ColumnType::AutoKey)
                out << tableName + "." + copy.dest + ": a source value into the key the database gives";
        }
        // removeDuplicates returns how many it dropped, so one line stands for any number of
        // repeats.
        if (written.removeDuplicates() > 0)
            out << tableName + ": a column written twice";
        for (const QString& k : {key, link})
            if (!k.isEmpty() && written.contains(k.toLower()))
                out << tableName + "." + k + ": a key column also copied from the source";
        // A test on a column the copy never writes would find nothing and copy the row at every run.
        for (const QString& c : test)
            if (!written.contains(c.toLower()))
                out << tableName + "." + c + ": a test column the copy does not write";
        return out;
    }

private slots:
    void destinationColumnsExist_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("box");
        const QList<conversion::Frame>& frames = conversion::frames();
        for (const conversion::Frame& f : frames)
            for (int b = 0; b < f.boxes.size(); ++b)
                QTest::newRow(qPrintable(f.boxes[b].converter.table)) << f.caption << b;
    }
    void destinationColumnsExist()
    {
        QFETCH(QString, frame);
        QFETCH(int, box);
        const conversion::Frame* f = nullptr;
        // No break, so if two frames share a caption the last one is used.
        for (const conversion::Frame& candidate : conversion::frames())
            if (candidate.caption == frame)
                f = &candidate;
        QVERIFY(f);
        const conversion::Converter& c = f->boxes[box].converter;
        QStringList all = problems(c.table, c.key, {}, c.columns, c.test);
        // A test column needs a log table and log key names to write its duplicate lines.
        if (!c.test.isEmpty() && (c.logTable.isEmpty() || c.logKeyNames.isEmpty()))
            all << c.table + ": a test without its log names";
        // For example, two test columns need a log line that names exactly two values.
        if (c.logColumns().size() != c.test.size())
            all << c.table + ": the log line names another number of values than the test has";
        if (!c.children.isEmpty() && c.parentKey.isEmpty())
            all << c.table + ": lines without the parent's key that links them";
        for (const conversion::ChildCopy& child : c.children)
            all += problems(child.table, child.key, child.link, child.columns, {});
        if (!c.joinedChild.isEmpty()) {
            bool isChild = false;
            for (const conversion::ChildCopy& child : c.children)
                isChild = isChild || child.table == c.joinedChild;
            if (!isChild)
                all << c.table + ": joined to " + c.joinedChild + ", which is none of its line tables";
        }
        // Every problem of the box is joined by newlines, so one run shows all of them.
        QVERIFY2(all.isEmpty(), qPrintable(all.join('\n')));
    }
};

XW_TEST_MAIN(tst_Converters, false)
#include "tst_Converters.moc"
