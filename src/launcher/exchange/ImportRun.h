#pragma once
#include "ImportSession.h"

#include <QStringList>
#include <array>

// One click of "&Append" or "&Replace": the files of the ticked groups, then those of the
// selected sub-tables, then the duplicate clean-up.
class ImportRun
{
public:
    static constexpr int kGroups = 5;
    using Groups = std::array<bool, kGroups>;

    explicit ImportRun(ImportSession& session) : s(session) {}

    // The sub-tables the ticked groups offer, in list order.
    static QStringList subTables(const Groups& groups);
    // The result is true when the run reached its end ("Import Execution Completed"); the boxes
    // are what ended it early, or an error of the duplicate test it went on after.
    platform::Outcome<bool> run(const Groups& groups, const QStringList& selectedSubTables, bool replace);

private:
    bool importComma(const QString& fileName, bool replace);
    ImportSession& s;
};
