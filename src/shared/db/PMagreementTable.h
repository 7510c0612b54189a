#pragma once
#include "Schema.h"

namespace db {

// The lines of the agreements' numbered paragraphs. A paragraph's lines join in the order they
// were delivered, which LineSeq keeps.
namespace pmagreement {
inline const QString table = QStringLiteral("PMagreement");
inline const QString LineSeq = QStringLiteral("LineSeq");
inline const QString paragraph = QStringLiteral("paragraph");
inline const QString Information = QStringLiteral("Information");
} // namespace pmagreement

Table pmAgreementTable();

} // namespace db
