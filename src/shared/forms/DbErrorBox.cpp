/*
 * Turns a database error into the text, box and answer a window shows, and words a lost edit by
 * the kind of rows that were guarded. dbErrorText builds one fixed wording from the chosen form.
 * errorBox and showDbError put that wording in an Ok box with the caller's icon and title.
 * conflictText and showConflict do the same for a version-guarded save whose row had already been
 * changed.
 */
#include "forms/DbErrorBox.h"

namespace forms {

QString dbErrorText(const db::DbError& error, DbErrorForm form, const QString& source)
{
    // The program's own sentences stand alone, whatever the form: their number means nothing.
    if (error.isRecordsBusy() || error.isConnectionLost())
        return error.description();
    // The number is formatted once; every form but Description and SourceDescription uses it.
    const QString n = QString::number(error.number());
    const QString d = error.description();
    switch (form) {
    case DbErrorForm::NumberDashDescription:
        return n + " - " + d;
    case DbErrorForm::ErrorNumberDescription:
        return "Error " + n + "  " + d;
    case DbErrorForm::ErrorNumberDashDescription:
        return "Error " + n + " - " + d;
    case DbErrorForm::Description:
        return d;
    case DbErrorForm::NumberOverDescription:
        return n + "\n" + d;
    case DbErrorForm::NumberDescriptionCrLf:
        return n + "\r\n" + d;
    case DbErrorForm::NumberSourceDescription:
        return n + "\n" + source + "\n" + d;
    case DbErrorForm::Labelled:
        return "Number:= " + n + "  Description:= " + d;
    case DbErrorForm::NumberDescriptionSource:
        return n + "\n" + d + "\n" + source + "\n";
    case DbErrorForm::ErrorNumberSpaceDescription:
        return "Error " + n + " " + d;
    case DbErrorForm::NumberDescriptionSourceInLine:
        return n + " " + d + " " + source;
    case DbErrorForm::SourceDescription:
        // No separator is added, so the source must carry its own: source "Db: " and description
        // "x" give "Db: x".
        return source + d;
    case DbErrorForm::NumberSourceDescriptionCrLf:
        return n + "\r\n" + source + "\r\n" + d;
    }
    // Reached only for a value outside the listed forms; it falls back to the default form's
    // wording.
    return n + " - " + d;
}

platform::Box errorBox(const db::DbError& error, const DbErrorBox& box)
{
    return {dbErrorText(error, box.form, box.source), platform::Buttons::Ok, box.icon, box.title};
}

platform::Answer showDbError(const db::DbError& error, const DbErrorBox& box)
{
    return platform::msgBox(errorBox(error, box));
}

namespace {

const QString kChanged = QStringLiteral("The record may have been changed or deleted by another user.");

} // namespace

QString conflictText(Guarded rows, Write write)
{
    switch (rows) {
    case Guarded::CustomerTerms:
    case Guarded::Proposals:
        return kChanged + "\nScreen will now refresh.";
    case Guarded::Contacts:
        // Contacts add the refresh line only for a deletion; a save or update gets the bare
        // sentence.
        return write == Write::Delete ? kChanged + "\nScreen will now refresh." : kChanged;
    case Guarded::JobDescriptions:
        // The same wording as CustomerTerms, but with no final full stop.
        return kChanged + "\nScreen will now refresh";
    case Guarded::Record:
        return QStringLiteral("Record has already been updated.\nScreen will now refresh.");
    case Guarded::Users:
        return QStringLiteral("This record has either been updated or deleted.\nForm will now refresh.");
    case Guarded::Customer:
    case Guarded::Truck:
    case Guarded::CustomJob:
    case Guarded::DealerParts:
    case Guarded::Appointments:
        return kChanged;
    }
    return kChanged;
}

void showConflict(Guarded rows, Write write)
{
    const QString text = conflictText(rows, write);
    // These two show the text with the message box's default buttons, icon and title.
    if (rows == Guarded::Appointments || rows == Guarded::DealerParts) {
        platform::msgBox(text);
        return;
    }
    // Record and Users carry their own refresh wording, so they get the exclamation icon but no
    // write title.
    if (rows == Guarded::Record || rows == Guarded::Users) {
        platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Exclamation);
        return;
    }
    // The title follows the write. For example, Write::Update over Customer gives "Update Failed"
    // above the bare changed-or-deleted sentence.
    const QString title = write == Write::Delete ? QStringLiteral("Delete Failed")
                          : write == Write::Update ? QStringLiteral("Update Failed")
                                                   : QStringLiteral("Save Failed");
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Exclamation, title);
}

} // namespace forms
