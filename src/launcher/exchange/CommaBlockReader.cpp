#include "CommaBlockReader.h"
#include "ExchangeLineReader.h"
#include "ImportDuplicates.h"

#include "db/LoadThreads.h"

#include <QSet>
#include <QThread>

namespace {

constexpr int kBlockLines = 2000;
// A block's lines are read in parts side by side, one a core, of at least so many lines: on a
// machine whose cores are kept busy by others, fewer parts read the widest files' lines slower than
// their rows are written.
constexpr qsizetype kReadPartLines = 250;

// A line that needs the thread of the import: a question or a work order to look up.
struct NotAhead
{
};

} // namespace

CommaBlockReader::CommaBlockReader(const CommaLineParser& parser, const ImportTarget& target, QList<KeyField> keyFields)
    : m_parser(parser), m_target(target), m_keyFields(std::move(keyFields))
{
}

CommaBlockReader::Block CommaBlockReader::read(ExchangeLineReader& reader, qint64 first, Rules rules) const
{
    Block b;
    b.first = first;
    b.rules = rules;
    QString line;
    for (qint64 n = first; reader.next(line); ++n) {
        b.lines << line;
        // The block that failed is read again one record at a time.
        if (b.lines.size() == kBlockLines || (n + 1 >= rules.slowFrom && n <= rules.slowTo))
            break;
    }
    // Split and read in parts side by side: the lines of the widest files take longer to read
    // than their rows to write. Under the amounts rule the block starts with; a line that would
    // ask, or look up its work order, is left to be read with the connection and the answers at
    // hand.
    const qsizetype n = b.lines.size();
    b.pieces.resize(n);
    b.read.resize(n);
    QStringList* pieces = b.pieces.data();
    std::optional<CommaLineParser::Result>* read = b.read.data();
    auto readPart = [&](qsizetype from, qsizetype to) {
        int amountMode = rules.amountMode, amountAnswer = rules.amountAnswer;
        const CommaLineParser::Context context{amountMode, amountAnswer, [](const QString&) -> bool { throw NotAhead{}; },
                                               [](const QString&) -> qint64 { throw NotAhead{}; }};
        for (qsizetype l = from; l < to; ++l) {
            pieces[l] = b.lines[l].split(QLatin1Char(','));
            try {
                read[l] = m_parser.read(b.lines[l], pieces[l], context);
            } catch (const NotAhead&) {
            }
        }
    };
    const qsizetype cores = std::max(2, QThread::idealThreadCount());
    const qsizetype step = std::max<qsizetype>(kReadPartLines, (n + cores - 1) / cores);
    std::vector<db::Beside<void>> parts;
    for (qsizetype from = step; from < n; from += step)
        parts.push_back(db::runBeside([&readPart, from, to = std::min(n, from + step)] { readPart(from, to); }));
    readPart(0, std::min(n, step));
    for (db::Beside<void>& p : parts)
        p.get();
    // The block's keys for one probe per field, from the pieces as the reading cut them.
    b.keys.resize(size_t(m_keyFields.size()));
    for (qsizetype i = 0; i < m_keyFields.size(); ++i) {
        const KeyField& k = m_keyFields[i];
        if (k.layout < 0)
            continue;
        const db::Column& c = *m_target.fields()[k.field].column;
        QSet<QString> seen;
        for (const QStringList& pieces : std::as_const(b.pieces)) {
            if (k.layout >= pieces.size())
                continue;
            const QString value = CommaLineParser::cutText(c, pieces[k.layout]);
            const QString norm = ImportDuplicates::normText(value);
            if (!value.isEmpty() && !seen.contains(norm)) {
                seen.insert(norm);
                b.keys[size_t(i)].append({norm, value});
            }
        }
    }
    return b;
}
