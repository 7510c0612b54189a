#pragma once
#include "db/DbError.h"
#include "platform/MessageBoxes.h"

#include <QString>
#include <optional>
#include <utility>

// How a database failure and a lost edit reach the clerk: the one place that words them.
namespace forms {

// The wordings windows give a database error, number n and description d.
enum class DbErrorForm {
    NumberDashDescription, // "n - d"
    ErrorNumberDescription, // "Error n  d"
    ErrorNumberDashDescription, // "Error n - d"
    Description, // "d"
    NumberOverDescription, // "n" newline "d"
    NumberDescriptionCrLf, // "n" CR LF "d"
    NumberSourceDescription, // "n" newline source newline "d"
    Labelled, // "Number:= n  Description:= d"
    NumberDescriptionSource, // "n" newline "d" newline source newline
    ErrorNumberSpaceDescription, // "Error n d"
    NumberDescriptionSourceInLine, // "n d source", on one line
    SourceDescription, // source, then "d" right after it
    NumberSourceDescriptionCrLf, // "n" CR LF source CR LF "d"
};

struct DbErrorBox
{
    // A constructor rather than an aggregate, so that a box may name only its first fields.
    DbErrorBox(DbErrorForm form = DbErrorForm::NumberDashDescription, QString title = {},
               platform::Icon icon = platform::Icon::None, QString source = {})
        : form(form), title(std::move(title)), icon(icon), source(std::move(source))
    {
    }
    DbErrorForm form;
    QString title; // empty: the program's title
    platform::Icon icon;
    QString source; // what the forms with a source name beside number and description
};

QString dbErrorText(const db::DbError& error, DbErrorForm form, const QString& source = {});
// The box showDbError shows, for a piece that hands its errors to a window.
platform::Box errorBox(const db::DbError& error, const DbErrorBox& box = {});
// Shows the error as the box says and returns the answer (always Ok).
platform::Answer showDbError(const db::DbError& error, const DbErrorBox& box = {});
// Runs a read; a database error is shown as the box says and leaves nothing.
template <class Read>
auto readOrShowDbError(Read&& read, const DbErrorBox& box = {}) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const db::DbError& e) {
        showDbError(e, box);
        return std::nullopt;
    }
}

// The rows whose edits are guarded by their version, as the windows that edit them word a lost
// edit (another workstation changed or deleted the row first).
enum class Guarded {
    Customer,
    CustomerTerms,
    Contacts,
    Truck,
    CustomJob,
    JobDescriptions,
    Proposals,
    DealerParts,
    Appointments,
    Record, // a window bound through RecordBinding
    Users,
};
enum class Write { Save, Delete, Update };

QString conflictText(Guarded rows, Write write = Write::Save);
// Shows conflictText() with the exclamation icon and the title of the write ("Save Failed",
// "Delete Failed", "Update Failed"); Appointments and DealerParts show it plain, as they always did.
void showConflict(Guarded rows, Write write = Write::Save);
// Runs a save guarded by the row version, which gives false when the row was changed or deleted
// meanwhile: that is shown as showConflict says, a database error as the box says. True when saved.
template <class Save>
bool saveOrShowFailure(Save&& save, Guarded rows, const DbErrorBox& box = {})
{
    const std::optional<bool> saved = readOrShowDbError(std::forward<Save>(save), box);
    if (saved == false)
        showConflict(rows);
    return saved.value_or(false);
}

} // namespace forms
