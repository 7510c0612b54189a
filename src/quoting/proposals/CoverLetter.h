#pragma once
#include "platform/MessageBoxes.h"
#include "platform/ProgramStarter.h"

#include <QByteArray>
#include <QString>

// The cover letter of a printed proposal: a plain-text letter composed from the proposal being
// built, its index row, the customer and contact chosen for the address, the truck, the dealer's
// letter texts and the job descriptions; written to "CVRLTR.TXT" in the data folder and opened in
// the user's word processor or the letter editor, which gets a copy in the "letters" folder.
// Nothing here speaks: the address window tells the clerk what happened and asks the questions.
namespace XwSupprt {

// The whole letter: the truck's model and fleet number go into the program-wide state, then the
// header, body and closing are made. Throws db::DbError; a customer whose discounts cannot be read
// leaves the letter undiscounted and its error in told.
QString ComposeCoverLetter(platform::Boxes& told);

// The letter's parts, each line ending in CR LF (the closing's last line has no line end).
QString LetterHeaderText();
// told as ApplyCustomerDiscounts takes it.
QString LetterBodyText(platform::Boxes* told = nullptr);
QString LetterClosingText();

// Adds the discount lines and the Labor and Parts lines to the body; labour and parts become the
// discounted totals. The customer is the one of Xwdeclr::AccountNumber. An error reading it goes
// into told, the lines then undiscounted; without told it passes on.
QString ApplyCustomerDiscounts(const QString& body, double& labor, double& parts, platform::Boxes* told = nullptr);

// The long description of a library job ("*C" and its number) followed by two line ends, or
// empty.
QString GetCustomJobText(const QString& jobCode);

// An amount for the right-hand column: trimmed, then two blanks in front for each character it is
// shorter than 12, and one more when it holds a comma.
QString PadAmount(const QString& amount);
// An amount as the letter shows it: "$##,###.00", a negative one with "-" in front.
QString LetterAmount(double amount);

// Writes the letter and one line end to "CVRLTR.TXT" in Windows-1252. Why it cannot be written,
// or empty when it was.
QString WriteCoverLetterFile(const QString& letter);

// The steps of opening the written letter, in their order.
enum class OwnWordProcessor { NotChosen, Started, Missing, Failed };
// The user's word processor on "CVRLTR.TXT", when the settings name one. Missing: its program
// file is not there (the letter editor takes over); Failed: it failed otherwise.
OwnWordProcessor StartOwnWordProcessor();
// Whether the proposal has its letter in the "letters" folder, which is made when missing.
bool LetterCopyExists();
// Copies "CVRLTR.TXT" over the proposal's letter unless the stored one is kept. Why it could not,
// or empty.
QString CopyLetterForEditor(bool keep);
// The letter editor on the proposal's letter.
platform::StartResult StartLetterEditor();

// The name (without ".txt") of a proposal's letter in the "letters" folder: the trimmed number
// with every character that is not a letter, digit, "-" or "_" made "_", so that no number can
// name a file outside that folder. The deletion of a proposal uses it too.
QString LetterFileName(const QString& quoteNumber);
// The letter of a proposal in the "letters" folder of the data folder (found without regard to
// letter case), whether or not it exists.
QString LetterFilePath(const QString& quoteNumber);

} // namespace XwSupprt
