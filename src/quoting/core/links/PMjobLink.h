#pragma once
#include <QString>

namespace db {
class RecordSet;
}

// What the budget window asks of the PM job editor frmPMjob: the three ways a truck's job is
// loaded into it.
class PMjobLink
{
public:
    virtual ~PMjobLink() = default;
    // The truck's own saved job under the current budget key.
    virtual void LoadCustPMJob(const QString& make, const QString& model, const QString& serial,
                               const QString& pmCode, const QString& engine) = 0;
    // A saved series template (the PMJobIndex row found for the truck).
    virtual void LoadZcodeDefinitions(const QString& make, const QString& model, const QString& serial,
                                      const QString& pmCode, const db::RecordSet& indexRow, qint16 fuel,
                                      qint16 ignition, const QString& engine) = 0;
    // The maker's kits of the series, or the generic template when the series has none.
    virtual void LoadDefaultDefinitions(const QString& make, const QString& model, const QString& serial,
                                        const QString& pmCode, qint16 fuel, qint16 ignition,
                                        const QString& engine) = 0;
};
