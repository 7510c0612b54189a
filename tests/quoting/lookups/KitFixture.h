#pragma once
// The kit tables the kit lookup needs to open, scrambled as the maker ships them: one brand with
// one model range, one kit type and one kit with its contents.
#include "Encoder.h"
#include "db/Sql.h"
#include "db/VktBrandTable.h"
#include "db/VktChartTable.h"
#include "db/VktContentsTable.h"
#include "db/VktKeyTable.h"
#include "db/VktTypesTable.h"

#include <QSqlDatabase>

namespace kits {

// The step the maker scrambles the kit tables with.
constexpr qint16 kStep = 17;

inline QString scrambled(const QString& text)
{
    Encoder e;
    qint16 step = kStep;
    e.setRate(step);
    e.setEncode(true);
    e.setInpString(text);
    return e.OutString();
}

inline void addTables(const QSqlDatabase& conn)
{
    namespace b = db::vktbrand;
    namespace c = db::vktchart;
    namespace t = db::vkttypes;
    namespace k = db::vktcontents;
    const QString torvan = scrambled("TVN");
    db::insertRows(conn, db::vktkey::table, {db::vktkey::Key}, {{scrambled(Encoder::kitCheckText())}});
    db::insertRows(conn, b::table, {b::Code, b::Brand_Name}, {{torvan, scrambled("Torvan")}});
    db::insertRows(conn, t::table, {t::VktCode, t::VktType}, {{1, scrambled("Brake Kit")}});
    db::insertRows(conn, c::table, {c::MFR, c::Model, c::VktCode, c::Series, c::Type, c::Kit_No, c::Comments},
                   {{torvan, scrambled("FG20-30"), 1, "S1", "Drum", "12345678", "Front axle"}});
    db::insertRows(conn, k::table, {k::Kit_Number, k::Part_No, k::Description, k::Qty},
                   {{12345678, scrambled("00123AB"), "Brake shoe", 2}});
}

} // namespace kits
