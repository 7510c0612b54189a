#pragma once
#include <QChar>
#include <QString>

class QComboBox;
class QEvent;
class QLineEdit;
class QWidget;

// Shared routines of the windows: amounts, keys, text boxes, placement, phone numbers and
// descriptions.
namespace Xwdeclr {

// The number shown in an amount text such as "$1,234.50": the text after the first "$", commas
// removed, cut after the first blank, then its leading number ("12.5 hrs" 12.5, "USD 12" 0).
double ParseAmount(const QString& text);

// Selects the whole text of the control that has the focus (line edit, text edit, editable combo,
// spin box); anything else is left alone.
void SelectActiveText();
// Makes a box select its whole text whenever it gets the focus.
void SelectTextOnEntry(QWidget* box);

// A key typed into a numeric or coded box, filtered by a one-character mask ("0" free text,
// "4" rates and hours, "6" whole numbers, "9" upper-case letters, "B" codes, ...). Returns the
// key code to use, 0 to discard it; a refused key beeps. Backspace is 8, Enter 13.
int FilterKey(QWidget* box, int keyAscii, const QString& mask);
// Filters every key typed into a line edit (or an editable combo) through FilterKey with the mask.
void InstallKeyFilter(QWidget* box, const QString& mask);
// Enter moves the focus on as Tab does, in every box of the window that does not take Enter.
void EnterMovesOn(QWidget* window);

// Opens a combo box's drop-down list; returns 1. While the list is down, Tab chooses the marked
// item and moves on, the window's access keys close it and act, and in an editable box what is
// typed goes to the box.
int DropDownCombo(QComboBox* combo);

// A focus-in or focus-out that the user or the program moved, not one that a message box or a
// drop-down list causes as it opens or hands the focus back as it closes. A focus handler that can
// show a message acts only on these: otherwise its own message brings it round again, for ever.
bool FocusMovedByPerson(const QEvent* focusEvent);

// Places a child window of the frame at left -80, top -330 twips, 9550 twips wide and 7000
// (tall) or 7100 twips high; once the frame is on screen the window reaches on to the right and
// bottom edges of the frame's area, there and as the frame changes size. Its contents scroll
// when the window is smaller than they are.
void PlaceChildForm(QWidget* window, bool tall);
// Once the window is shown and laid out, the frame grows, as far as the screen lets it, until
// the window's contents show without scrolling (for a window that places itself).
void MakeRoomOnceShown(QWidget* window);
// Centres a window on the screen.
void CenterForm(QWidget* window);
// Opens the truck window on TruckSerial (nothing while the truck window is not built in).
void ShowTruckData();

// Phone and fax boxes: "(123) 456-7890" from the first ten digits, caret after the last digit.
void FormatPhoneBox(QLineEdit* box);

// Catalogue descriptions tidied for display ("FILTER-OIL S/N 123" -> "Filter Oil s/n 123");
// numbers stay as they are. Each changes the caller's text and returns it.
QString FormatDescription(QString& text);
QString CapitalizeAroundDigits(QString& text);
QString CapitalizeBetween(QString& text, QChar separator);
QString ReplaceSameLength(QString& text, const QString& searched, const QString& replacement);
QString DashesToBlanks(QString& text);
// Every tab becomes n blanks; n of 0 or less becomes 1 (in the caller's variable too).
QString TabsToBlanks(QString& text, int& n);

} // namespace Xwdeclr
