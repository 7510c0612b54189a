#pragma once
#include "db/RecordSet.h"

#include <QString>
#include <QVariant>

// A truck's planned-maintenance options as a series template is keyed by them. Every PM window
// reads them from the truck row through these readers, so that a template saved for a truck is
// found again by that truck.
struct PMTruckOptions
{
    QString pmCode;
    QString engine; // upper case
    qint16 fuel = -1;         // 0 gas, 1 diesel, 2 LPG, 3 CNG, 4 electric, 5 other; -1 not given
    qint16 ignition = -1;     // 0 high energy, 1 standard; -1 not given
    qint16 transmission = -1; // 0 standard, 1 powershift; -1 not given

    static PMTruckOptions fromTruck(const db::RecordSet& truck);
    // As the budget window's option buttons leave them before a template is looked up: a fuel
    // above 4 is electric, electric runs standard ignition and transmission, diesel standard
    // ignition. The editor keys a new template the same way.
    PMTruckOptions asMatched() const;

    // PMSeriesCode, or SeriesCode when that is empty.
    static QString pmCodeOf(const QVariant& pmSeriesCode, const QVariant& seriesCode);
    // The fuel text (GAS, DSL, LPG, CNG, other: 5); without one the stored fuel number.
    static qint16 fuelOf(const QVariant& powerType, const QVariant& fuelType);
    // A number (0 high energy, any other standard), or a text: "HEI" in any case is high energy,
    // any other text standard.
    static qint16 ignitionOf(const QVariant& ignitionType);
    // The transmission text ("PS" powershift, any other standard); without one the shift code.
    static qint16 transmissionOf(const QVariant& transmission, const QVariant& shiftCode);
};
