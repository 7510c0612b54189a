#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "db/RecordSet.h"

class Encoder;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTableView;
class QTableWidget;
class QWidget;
class ServiceJob;
namespace platform {
class Sheet;
class SheetView;
}
class TruckPM;

// The part picked in a lookup, handed to the job window that asked for it.
struct PickedPartRecord
{
    QString Mfr;
    QString PartNum;
    QString Descrip;
    double Qty = 0;
    double Price = 0;
};

// The quoting application's program-wide state: windows hand work on to each other through it.
// Nothing persists it; a run starts from reset().
namespace Xwdeclr {

inline const QString QuickProposalMarker = QStringLiteral("00000000");

// Run and installation
QSqlDatabase DbConnection(); // the program's one connection
extern QString ConnectString; // without the password: that is added only when opening
extern QString DsnName;
extern bool UserIsAdmin;
extern QString DataVersion;
extern qint16 CurrentRepID;

// The proposal being built: exactly what the proposal reset (XwSupprt::ResetQuoteGlobals) clears.
// The names below are the program's names for its members.
struct ProposalState
{
    QString AccountNumber;
    QString CustomerName;
    QString CustomerAddress;
    QString ContactName;
    QString AddressChoice;
    QString TruckSerial;
    QString TruckModelNo;
    QString ProposalBrand;
    QString ProposalModel;
    // Fixed-width codes: a reset leaves them blank-filled, not empty.
    QString BrandCode = QStringLiteral("  ");
    QString ModelCode = QStringLiteral("  ");
    QString QuoteHeading;
    QString JobAreaTitle;
    QString CurrentJobCode;
    QString CurrentQuoteNumber;
    QString VktBrandCode = QStringLiteral("   ");
    qint32 CurrentQuoteKey = 0;
    double TravelCharge = 0;
    double TransportCharge = 0;
    double PriceFactor = 1;
};
extern ProposalState Proposal;
extern QString& AccountNumber;
extern QString& CustomerName;
extern QString& CustomerAddress;
extern QString& ContactName;
extern QString& AddressChoice;
extern QString& TruckSerial;
extern QString& TruckModelNo;
extern QString& ProposalBrand;
extern QString& ProposalModel;
extern QString& BrandCode;
extern QString& ModelCode;
extern QString& QuoteHeading;
extern QString& JobAreaTitle;
extern QString& CurrentJobCode;
extern QString& CurrentQuoteNumber;
extern QString& VktBrandCode;
extern qint32& CurrentQuoteKey;
extern double& TravelCharge;
extern double& TransportCharge;
extern double& PriceFactor;
// The proposal reset: a new proposal or a recall starts from here.
void resetProposal();

// More of the proposal, which the proposal reset leaves alone
extern QString ContactID;
extern QString TruckFleetNo;
extern QStringList SelectedServiceOps;
extern std::vector<std::shared_ptr<ServiceJob>> ProposalJobs;
extern qint16 ProposalJobCount;
extern qint16 CurrentJobIndex;
extern qint16 ServiceZone;
extern QString BackgroundText;

// Rates and price factors
extern double ZoneLaborRate;
extern double ZoneTravelRate;
extern double ZoneTransportRate;
extern double ZonePMRate;
extern double MarkUpFactor;

// Lookup hand-off and kit catalogue
extern PickedPartRecord PickedPart;
extern qint16 VktKeyStep;    // the kit tables' step found by the kit lookup; 0 when none fitted
// The one Encoder of the kit lookups, created on first use.
Encoder& KitEncoder();

// Planned maintenance
extern std::vector<std::shared_ptr<TruckPM>> PMTrucks;
extern QDateTime PMJobCreationTime; // NoPMJobTime: none yet
inline const QDateTime NoPMJobTime{QDate(1900, 1, 1), QTime(0, 0)};

// Everything back to the values a new run starts with: program start and tests.
void reset();

// ---- Start-up and end ----------------------------------------------------------------------------

// The program's start: arguments are the command-line words after the program's name (log-in,
// "-" in the place of the password, data source). Runs the single-instance test, the command-line
// check, reads the password from the launcher (password() is called once the command line is
// right), checks the log-in, opens the connection, shows the frame, the splash and the start
// window. True when the start window is up (the caller then runs the event loop); false when
// start-up ended the program (the reason was shown).
bool Main(const QStringList& arguments, const std::function<QString()>& password);
// Registers the windows of the quoting core with XwWindows; Main does it.
void RegisterWindows();
// Ends the program as EXIT does: every window closes, then the connection.
void EndProgram();
// Set by EndProgram until the next Main (or reset).
bool ProgramEnded();

// ---- Shared window routines ----------------------------------------------------------------------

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

// Opens a combo box's drop-down list; returns 1.
int DropDownCombo(QComboBox* combo);

// Places a child window of the frame at left -80, top -330 twips, 9550 twips wide and 7000
// (tall) or 7100 twips high.
void PlaceChildForm(QWidget* window, bool tall);
// Centres a window on the screen.
void CenterForm(QWidget* window);
// Opens the truck window on TruckSerial (nothing while the truck window is not built in).
void ShowTruckData();

// Spreadsheet grids are sheets: rows and columns counted from 1, row 0 the headings. The
// fillers write values as text (null as empty), which the sheet also reads as numbers.
void FillSpreadFromRecordset(platform::Sheet& grid, db::RecordSet& rs, const QString& noTidy, int moneyColumn);
void FillBookFromRecordset(platform::Sheet& grid, db::RecordSet& rs, const QString& noTidy, int moneyColumn);
// Appends the records from the grid's last row on (it must be empty); one empty row stays below.
void AppendGridRows(platform::Sheet& grid, db::RecordSet& rs);
// Description grid: every field of every record, field f in column f + 1 from row 1, tidied as
// a description when tidy and not a number.
void FillDescGrid(QWidget* unused, platform::Sheet& grid, db::RecordSet& rs, bool tidy);
void InitSpreadLook(platform::SheetView* grid);
void SetPartsGridHeader(platform::Sheet& grid, int unused = 0);
void SpreadCellNoOp(platform::Sheet& grid, int col, int row);
void SetKitGridHeader(platform::Sheet& grid);

// The proposals list of the recall window, as a read-only record-set model on the grid: row
// versions as text, amounts right-aligned, columns widened to their texts, the first column fixed.
void FillQuotesGrid(QWidget* window, QTableView* grid, db::RecordSet& rs);
void SetContactsGridHeader(QTableWidget* grid);
void SetTrucksGridHeader(QTableWidget* grid);

// A list box with one line per record, fields separated by tabs and aligned in columns gap
// characters apart (at least 2; the caller's gap is raised too). Lines whose first field is
// empty are left out.
void FillTabbedList(QWidget* window, QListWidget* list, db::RecordSet& rs, int& gap);
// Saves the window's font, gives the window the list's font and returns the average width of a
// letter in it, in pixels.
double MeasureListFont(QWidget* window, QListWidget* list);
void RestoreFormFont(QWidget* window);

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
