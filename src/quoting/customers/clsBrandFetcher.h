#pragma once
#include "DataConnection.h"
#include "db/RecordSet.h"

#include <QSqlDatabase>

// Reads truck brands into record sets cut off from the connection.
class clsBrandFetcher : private customers::DataAccess
{
public:
    using DataAccess::DataAccess;

    // Every brand by name for the empty text; otherwise those whose name or code contains the
    // text, wildcard characters included as typed.
    db::RecordSet GetList(const QString& pattern = QString()) const;
    // The brands whose two-letter code equals the code.
    db::RecordSet GetByCode(const QString& brandCode) const;

    // The tire makers, as stored.
    db::RecordSet GetTireBrands() const;
    // Every model of the program's own models list, by model.
    db::RecordSet GetModels() const;
    // The models kept under a brand's two-letter code, each once, by model.
    db::RecordSet GetModels(const QVariant& brandCode) const;
};
