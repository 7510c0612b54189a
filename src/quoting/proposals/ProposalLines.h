#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

// A saved proposal's lines in Quotes: the truck, then per job its operation, part titles and parts,
// charges, labour and notes, numbered by LineItem from 0.
namespace XwSupprt {

// Marker words of Quotes.[Part #], compared exactly.
namespace QuoteLine {
inline const QString Truck = QStringLiteral("Truck");
inline const QString ServOp = QStringLiteral("ServOp");
inline const QString Title = QStringLiteral("Title");
inline const QString Envrn = QStringLiteral("Envrn");
inline const QString Mnting = QStringLiteral("Mnting");
inline const QString Supply = QStringLiteral("supply");
inline const QString Labor = QStringLiteral("Labor");
inline const QString Notes = QStringLiteral("Notes");
} // namespace QuoteLine

// Replaces the key's lines by the proposal being built, in one transaction on the program's
// connection, and makes the key Xwdeclr::CurrentQuoteKey. A failure rolls back and throws
// db::DbError: the key keeps the lines it had.
void SaveProposalLines(qint32 key);
// The same inside a transaction the caller holds.
void WriteProposalLines(const QSqlDatabase& conn, qint32 key);

// The proposal being built is as last saved or recalled (SaveProposalLines, ProposalStore::Write
// and LoadProposalLines mark it).
void MarkProposalLinesSaved();
// Whether the proposal being built holds a job and differs from what was last saved or recalled
// under its key: ending the program would lose it.
bool ProposalJobsUnsaved();

// Builds the job array afresh from the key's lines (the jobs in slots 0 to n - 1, an empty spare
// behind them) and the truck of the proposal; Xwdeclr::ProposalJobCount becomes the number of jobs
// read (0 when the key has none), and Xwdeclr::AccountNumber the proposal's account when its
// index row is there. Throws db::DbError.
void LoadProposalLines(qint32 key);

// Takes the next tab-separated field off a work text: the text before the first tab, the work
// text keeping what follows; with no tab left the whole work text is the field.
QString NextTabField(QString& work);

} // namespace XwSupprt
