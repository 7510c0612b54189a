#pragma once
#include <QString>
#include <QStringList>
#include "PartHandOff.h"

class QComboBox;
class QMouseEvent;
class QTableView;
class QWidget;
namespace platform {
class Sheet;
}

// Support routines of the quoting windows.
namespace XwSupprt {

// Type-ahead in a combo box's edit field, called after a key has put its character there:
// completes what the clerk typed (the text without a completion still selected at its end) from
// the first list item that begins with it (letter case ignored) and selects the completed part;
// with no such item the text stays as typed. Only key codes 48 to 90 (digits and letters) act.
// The result (the item shown, else the typed text) is also written back into remembered.
QString ComboTypeAhead(QComboBox* combo, int keyCode, QString& remembered);
// Makes ComboTypeAhead the only completion of an editable combo box: Qt's own inline completer is
// switched off, and every character typed into the box runs the type-ahead as its key goes down,
// whatever order the keys come up in, with remembered, which the caller keeps as long as the box.
void AttachTypeAhead(QComboBox* combo, QString* remembered);

// Empties the cells of a spreadsheet grid (their look stays) and leaves it one row.
void ClearSpread(platform::Sheet& grid);

// Splits a command line of the settings (a word processor, a dealer's program) into the program
// and its arguments; a program named without a folder is looked for on the search path.
QStringList CommandWords(const QString& commandLine);

// The one folder of saved letters and agreements: "letters" in the data folder.
QString LettersFolder();

// Empties the proposal being built for a new proposal or a recall: customer, truck, codes,
// headings, quote number and key, both charges; the price factor becomes 1. The job list, the
// zone and the rates stay.
void ResetQuoteGlobals();

// A job window writes into the job it was opened for, and into nothing once that job or its
// proposal is gone. So that the clerk's work is not lost that way, nothing makes another job
// current or starts another proposal while one is loaded: this brings the loaded job window (or
// the lookup it waits for) to the front and returns true; false when no job window is loaded.
bool BringJobWindowToFront();

// ---- Screen print and page printing (XwSupprtPrinting.cpp) -------------------------------------

// The screen-print offer of a double-click on a window's background: when the setting
// "Settings"/"ScreenPrint" is exactly "enabled", asks whether to print the window and prints its
// picture fitted to a page (frmLogo::PrintCapturedForm). Otherwise nothing is shown.
void OfferScreenPrint(QWidget* window);
// The same for a double-click that reached the window: only one on the window's own background
// offers; one that a label, picture, box or tab page passed on does not.
void OfferScreenPrint(QWidget* window, const QMouseEvent* doubleClick);

// Before each page of a proposal: position 0,0, one opaque blank printed, then Arial 8 bold.
void ResetPrinterPage();

// A control's tag is its dynamic property "Tag" (a text).
inline constexpr const char* TagProperty = "Tag";
// Where a window's controls land on a printed page: their window position shifted by these twips.
inline constexpr double PageOffsetX = 1000;
inline constexpr double PageOffsetY = 1850;

// Prints every text box of the window whose tag is the text, in the window's order, as a box at
// its window position shifted by PageOffsetX/Y with the box's text inside; a multi-line box prints
// line by line, two points larger.
void PrintTaggedControls(QWidget* window, const QString& tag);

// The fixed columns of a grid (dynamic property, a number; 0 when unset): they stay when the grid
// is scrolled sideways.
inline constexpr const char* FixedColsProperty = "FixedCols";

// Prints a grid as it is scrolled (the horizontal header is its heading row 0) at 1000 twips across
// and its window top + verticalOffset + 1850 twips down: frame and shaded heading row when it has a
// border, the cells by their alignment, the grid lines when it shows them. The settings "Color"
// ("Mono": no shading) and "BkgrdColor" (below 65: opaque text) apply.
void PrintGrid(QTableView* grid, int verticalOffset);

// Tabs and blanks that fill a line after two texts of widths a and b; empty (after a message)
// when the widths leave no room.
QString TabFill(int a, int b);

// ---- Dealer rates (XwSupprtRates.cpp) ------------------------------------------------------------

// Puts the dealer's rates of Xwdeclr::ServiceZone (2 to 4; any other value is zone 1) and the
// mark-up into Xwdeclr. Without a dealer record: "Couldn't find Dealer Record", mark-up 1, labour,
// travel and transport rates 0, PM rate unchanged, false. A database failure is shown and leaves
// every value as it was (false).
bool LoadZoneRates();

// ---- Kits (XwSupprtKits.cpp) ---------------------------------------------------------------------

// The maker's kit as one part of the window named by the source word: its "TVN" list price times
// the mark-up and the price factor, cut to whole cents; a kit without a price goes in at 0 after a
// message. True when the kit went into that window's grid (false for a full grid or a word no open
// window answers to). Throws db::DbError when the price list cannot be read.
bool AddKitToJobList(const QString& kitPartNumber, const QString& kitDescription, const QString& sourceWord);
// The same for the window a kit lookup was opened for; the full grid and the closed window are
// for the lookup to tell.
PartHandOff::Outcome AddKitToJobList(const QString& kitPartNumber, const QString& kitDescription, const PartHandOff::Target& target);

} // namespace XwSupprt
