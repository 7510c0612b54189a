#pragma once
#include <QSqlDatabase>
#include <QStringList>

namespace Installer {

// Writes the agreements' numbered paragraphs into PMagreement, each paragraph the table lacks;
// returns the numbers written. A "~" in a line stands for a tab.
QStringList seedAgreementParagraphs(const QSqlDatabase& conn);

} // namespace Installer
