/*
 * Builds the PMagreement schema, keyed by the auto-numbered LineSeq.
 */
#include "PMagreementTable.h"

namespace db {

Table pmAgreementTable()
{
    using namespace pmagreement;
    Table t;
    t.name = table;
    t.key = LineSeq;
    t.columns = {
        {LineSeq, ColumnType::AutoKey, 0, false, {}},
        {paragraph, ColumnType::Integer, 0, false, {}},
        {Information, ColumnType::Memo, 0, false, {}},
    };
    // Reads a paragraph's lines in LineSeq order, which joins them as they were delivered.
    t.indexes = {{{paragraph, LineSeq}, false}};
    return t;
}

} // namespace db
