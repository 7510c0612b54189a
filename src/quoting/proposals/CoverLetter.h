#pragma once
#include <QByteArray>
#include <QString>

// The cover letter of a printed proposal: a plain-text letter composed from the proposal being
// built, its index row, the customer and contact chosen for the address, the truck, the dealer's
// letter texts and the job descriptions; written to "CVRLTR.TXT" in the data folder and opened in
// the user's word processor or the letter editor, which gets a copy in the "letters" folder.
namespace XwSupprt {

// Builds the letter, writes it and opens it for editing. A failing write is shown and nothing is
// opened. Database failures are shown too.
void BuildCoverLetter();

// The letter's parts, each line ending in CR LF (the closing's last line has no line end).
QString LetterHeaderText();
QString LetterBodyText();
QString LetterClosingText();

// Adds the discount lines and the Labor and Parts lines to the body; labour and parts become the
// discounted totals. The customer is the one of Xwdeclr::AccountNumber.
QString ApplyCustomerDiscounts(const QString& body, double& labor, double& parts);

// The long description of a library job ("*C" and its number) followed by two line ends, or
// empty.
QString GetCustomJobText(const QString& jobCode);

// An amount for the right-hand column: trimmed, then two blanks in front for each character it is
// shorter than 12, and one more when it holds a comma.
QString PadAmount(const QString& amount);
// An amount as the letter shows it: "$##,###.00", a negative one with "-" in front.
QString LetterAmount(double amount);

// Writes the letter and one line end to "CVRLTR.TXT" in Windows-1252. False (after showing why)
// when it cannot be written.
bool WriteCoverLetterFile(const QString& letter);
// Starts the word processor or the letter editor on the letter.
void EditCoverLetter(const QString& letter);

// The name (without ".txt") of a proposal's letter in the "letters" folder: the trimmed number
// with every character that is not a letter, digit, "-" or "_" made "_", so that no number can
// name a file outside that folder. The deletion of a proposal uses it too.
QString LetterFileName(const QString& quoteNumber);
// The letter of a proposal in the "letters" folder of the data folder (found without regard to
// letter case), whether or not it exists.
QString LetterFilePath(const QString& quoteNumber);

} // namespace XwSupprt
