/*
 * Prints the itemized parts list of the current proposal, one or more pages per service job. run
 * fills the truck boxes, asks for the address and output through the modal address window, then
 * prints the chosen number of copies. Each copy walks every proposal job, fills grdParts with the
 * job's priced lines and prints a page whenever the grid is full or the job ends. A page is the
 * logo, the proposal and dealer heading, the "Header"-tagged boxes where they sit on the window,
 * the note box, the grid and a footer with totals and page number. m_page, m_pagePrinted and
 * m_pagesPrinted carry page state between ProcessJobInfo and PrintServicePage.
 */
#include "frmItemRpt.h"

#include "DealerStore.h"
#include "ProposalJobs.h"
#include "ProposalTruck.h"
#include "ServiceJob.h"
#include "platform/Twips.h"
#include "XwFormat.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwVersion.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/DlrDataTable.h"
#include "db/TruckTable.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "forms/RecordSetModel.h"
#include "frmLogo.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/PrintDialog.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/ProgramTitle.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTableView>

namespace t = db::tbltruck;

namespace {

const QString kHeaderTag = QStringLiteral("Header");

// One caption per txtInfo box, in box order; DisplayTruckData never prints index 6 (Attachment).
const char* const kTruckCaptions[10] = {"Model: ",    "Serial: ",      "Engine: ", "Mast: ",    "Transmission: ",
                                        "Brand: ",    "Attachment: ",  "Fleet #: ", "Voltage: ", "Lift Height: "};

// Centred between 0 and width, in whole twips.
double centred(const platform::PageCanvas& printer, const QString& text, long width)
{
    // Works in whole twips by integer division: width 11600 and a text 1001 wide give 10599 / 2 =
    // 5299.
    return double((width - std::lround(printer.textWidth(text))) / 2);
}

// Where a line break starts in text from position from, and how long it is; -1 when none.
int lineBreak(const QString& text, int from, int* length)
{
    for (int i = from; i < text.size(); ++i) {
        // A "\r\n" pair counts as one break of length 2; a lone '\r' or '\n' has length 1.
        if (text[i] == '\r' || text[i] == '\n') {
            *length = text.mid(i, 2) == QLatin1String("\r\n") ? 2 : 1;
            return i;
        }
    }
    return -1;
}

} // namespace

frmItemRpt::frmItemRpt(QWidget* parent)
    : XwChildWindow("frmItemRpt", " Itemized Quote Listing ", parent)
{
    // No layout: the boxes print where they sit on the window.
    auto place = [this](QWidget* w, const QString& name, double left, double top, double width, double height) {
        w->setObjectName(name);
        w->setGeometry(Twips::rect(left, top, width, height));
    };
    auto headerBox = [this, &place](const QString& name, double left, double top, double width, double height) {
        auto* box = new QLineEdit(this);
        place(box, name, left, top, width, height);
        box->setReadOnly(true);
        box->setProperty(XwSupprt::TagProperty, kHeaderTag);
        return box;
    };

    // The customer block and every box made by headerBox carry the "Header" tag, which
    // PrintTaggedControls prints on each page.
    txtCustName = new QPlainTextEdit(this);
    place(txtCustName, "txtCustName", 0, 0, 4465, 1110);
    txtCustName->setReadOnly(true);
    txtCustName->setProperty(XwSupprt::TagProperty, kHeaderTag);
    txtCustPhone = headerBox("txtCustPhone", 0, 1080, 4465, 285);
    // Lays the boxes out in two columns of five, 270 twips apart: txtInfo_7 sits at left 7330, top
    // 540.
    for (int i = 0; i < 5; ++i) {
        txtInfo[i] = headerBox(QString("txtInfo_%1").arg(i), 4450, 270 * i, 2900, 285);
        txtInfo[i + 5] = headerBox(QString("txtInfo_%1").arg(i + 5), 7330, 270 * i, 2910, 285);
    }
    txtJob = headerBox("txtJob", 0, 1360, 10240, 345);

    grdParts = new QTableView(this);
    place(grdParts, "grdParts", 15, 1725, 10530, 4545);
    forms::ListKeys::readOnly(grdParts);
    SetupGrid();

    lblPrinting = new QLabel("Printing Required Parts List For Specified Service Operation", this);
    place(lblPrinting, "lblPrinting", 15, 6350, 10530, 300);
    lblPrinting->setAlignment(Qt::AlignCenter);
}

frmItemRpt::~frmItemRpt()
{
    // Clears the diagonal background text when the window goes, so it doesn't carry into another
    // printing.
    Xwdeclr::BackgroundText.clear();
}

void frmItemRpt::SetupGrid()
{
    const QStringList headings{"Part #", "                              Description", "Qty   ", "Cost    ",
                               "Total      "};
    // The model is made once; later calls only size and style the view again.
    if (!m_parts) {
        m_parts = new forms::RecordSetModel(db::RecordSet(headings), {}, {}, this);
        const Qt::Alignment align[5] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
        for (int c = 0; c < 5; ++c)
            m_parts->setColumnAlignment(c, align[c] | Qt::AlignVCenter);
        grdParts->setModel(m_parts);
    }
    // Widths in twips, one per heading, 9720 in all.
    const double widths[] = {2500, 3800, 550, 1400, 1470};
    for (int c = 0; c < 5; ++c)
        grdParts->setColumnWidth(c, Twips::toPixelsX(widths[c]));
    grdParts->verticalHeader()->hide();
    // Rows of 225 twips: 37 lines, the closing blank row and the headings fit the printed frame.
    grdParts->verticalHeader()->setMinimumSectionSize(1);
    grdParts->verticalHeader()->setDefaultSectionSize(Twips::toPixelsY(225));
    grdParts->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdParts->horizontalHeader()->setFixedHeight(Twips::toPixelsY(255));
    QFont small = grdParts->font();
    small.setPointSize(8);
    grdParts->setFont(small);
    grdParts->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void frmItemRpt::ClearPartsGrid()
{
    // Drops every row but keeps the five headings.
    m_parts->setRecords(db::RecordSet(m_parts->records().fieldNames()));
}

void frmItemRpt::appendPartRow(const QVariantList& texts)
{
    // The model takes a whole new record set for each added row.
    db::RecordSet rows = m_parts->records();
    rows.appendRow(texts);
    m_parts->setRecords(rows);
}

void frmItemRpt::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    try {
        run();
    } catch (const db::DbError& e) {
        fail(e);
    }
}

void frmItemRpt::fail(const db::DbError& error)
{
    // Keeps only the first failure; later ones are dropped.
    if (m_failure.isEmpty())
        m_failure = forms::dbErrorText(error, forms::DbErrorForm::NumberDescriptionSource, platform::programTitle());
}

void frmItemRpt::run()
{
    using namespace Xwdeclr;
    // A quick proposal has no truck, so the info boxes get bare captions.
    if (TruckSerial != QuickProposalMarker)
        DoSerialNumberSearch(TruckSerial);
    else
        BlankTruckData();
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->show();
    show();

    m_choice.clear();
    XwWindows::showModal(XwWindows::Window::frmGetAddress);
    // Only "Both" and "PartList" go on; a cover letter alone, Exit or no choice ends here with the
    // truck shown.
    if (m_choice != QLatin1String("Both") && m_choice != QLatin1String("PartList"))
        return;
    // Without the letter's heading the block names the customer and the address chosen.
    if (txtCustName->toPlainText().isEmpty())
        txtCustName->setPlainText(CustomerAddress.isEmpty() ? CustomerName : CustomerName + "\n" + CustomerAddress);

    // A job prints only its lines of a cost: without one anywhere there is no page to print.
    if (!HasPricedLine()) {
        platform::msgBox(NothingToPrint);
        return;
    }
    // Caps the copies at five (8 asked gives 5); a cancelled dialog gives 0 and prints nothing.
    const int copies = std::min(Prompt4PrinterInfo(), 5);
    if (copies > 0)
        printCopies(copies);
    platform::PageCanvas& printer = platform::printer();
    // Takes the error text before endDoc; if endDoc fails and leaves its own text empty, this
    // earlier text is reported instead.
    const QString error = printer.errorString();
    if (!printer.endDoc())
        fail(db::DbError(frmLogo::PrinterErrorNumber, printer.errorString().isEmpty() ? error : printer.errorString()));
}

void frmItemRpt::printCopies(int copies)
{
    platform::PageCanvas& printer = platform::printer();
    frmLogo::get().show();
    printer.setPaperSize(platform::PaperSize::Letter);
    printer.setOrientation(platform::Orientation::Portrait);
    m_pagesPrinted = 0;
    for (int copy = 0; copy < copies; ++copy) {
        // Copies follow one another in the same document, each from a new page once printing has
        // begun.
        if (copy > 0 && printer.isPrinting())
            printer.newPage();
        // The result is not checked: a copy that gave up at a page header goes on with the next.
        ProcessJobInfo();
    }
    if (m_pagesPrinted == 0) {
        // Every page was given up (the person was asked at each): what was begun holds no
        // page worth a sheet or a file, and the failure was answered already.
        printer.killDoc();
        frmLogo::unload();
        platform::msgBox(NothingPrinted);
        return;
    }
    // Only the "Printer" setting ends the document here; any other setting ends with a new page
    // and leaves the ending to run.
    if (XwSettings::get(XwSettings::PrnType) == QLatin1String("Printer")) {
        if (!printer.endDoc())
            fail(db::DbError(frmLogo::PrinterErrorNumber, printer.errorString()));
    } else {
        printer.newPage();
    }
    frmLogo::unload();
}

int frmItemRpt::Prompt4PrinterInfo()
{
    bool ok = false;
    const int asked = XwSettings::get(XwSettings::Copies).trimmed().toInt(&ok);
    platform::PrintSetup setup = platform::printer().printSetup();
    // A missing, blank, non-numeric or non-positive Copies setting starts the dialog at 1.
    setup.copies = ok && asked > 0 ? asked : 1;
    // Cancelling returns 0 copies.
    if (!platform::printDialog().run(setup, QStringLiteral("Parts List Printing Options")))
        return 0;
    const int copies = setup.copies;
    // The copies are printed here one after the other; the printer makes one of each.
    setup.copies = 1;
    platform::printer().setPrintSetup(setup);
    return copies;
}

void frmItemRpt::DoSerialNumberSearch(const QString& serial)
{
    // An empty result means the read failed and its error was shown; the truck boxes keep what
    // they held.
    const auto read = forms::readOrShowDbError([&] { return XwSupprt::FindProposalTruck(serial); });
    if (!read)
        return;
    const db::RecordSet& truck = *read;
    if (truck.isEmpty()) {
        // The truck record no longer exists, and the name block says so.
        txtCustName->setPlainText(Xwdeclr::CustomerName + "\nTruck Data Deleted");
        return;
    }
    Xwdeclr::TruckModelNo = truck.text(t::ModelNo);
    Xwdeclr::TruckFleetNo = truck.text(t::FleetNo);
    DisplayTruckData(truck);
}

QString frmItemRpt::LookUpMastType(const QVariant& mastType)
{
    // Null or blank means 2, "3 stage". Text that isn't a number reads as 0, "Free Lift", and any
    // code outside 0 to 3 gives "Other".
    const int code = mastType.isNull() || mastType.toString().trimmed().isEmpty() ? 2 : mastType.toInt();
    switch (code) {
    case 0: return QStringLiteral("Free Lift");
    case 1: return QStringLiteral("Standard");
    case 2: return QStringLiteral("3 stage");
    case 3: return QStringLiteral("4 stage");
    default: return QStringLiteral("Other");
    }
}

void frmItemRpt::DisplayTruckData(const db::RecordSet& truck)
{
    const QVariant fleet = truck.value(t::FleetNo);
    // The fleet number falls back to the customer's serial number only when FleetNo is null, not
    // when it is empty text.
    const QString texts[10] = {truck.text(t::ModelNo),
                               truck.text(t::SerialNumber),
                               truck.text(t::Engine),
                               LookUpMastType(truck.value(t::MastType)),
                               truck.text(t::Transmission),
                               Xwdeclr::ProposalBrand,
                               QString(),
                               fleet.isNull() ? truck.text(t::CustomerSerialNo) : fleet.toString(),
                               truck.text(t::Voltage),
                               truck.text(t::MastLiftHeight)};
    // Box 6 is left blank entirely, caption included.
    for (int i = 0; i < 10; ++i)
        txtInfo[i]->setText(i == 6 ? QString() : kTruckCaptions[i] + texts[i]);
}

void frmItemRpt::BlankTruckData()
{
    for (int i = 0; i < 10; ++i)
        txtInfo[i]->setText(kTruckCaptions[i]);
}

void frmItemRpt::addPartRow(const QString& partLine, double cost)
{
    // Splits the tab-separated line into part, description, quantity and unit cost; missing fields
    // print empty. The fifth column is the extended cost passed in, so 1234.5 prints as
    // "1,234.50".
    const QStringList fields = partLine.split('\t');
    appendPartRow({fields.value(0), fields.value(1), fields.value(2), fields.value(3), XwFormat::number(cost, "##,###.00")});
}

bool frmItemRpt::HasPricedLine()
{
    // Item indexes of a ServiceJob run from 1 to the count. Any non-zero extended cost in any job
    // counts, the same rule ProcessJobInfo uses to choose which lines it prints.
    for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot) {
        const ServiceJob& job = Xwdeclr::ProposalJob(slot);
        for (int i = 1; i <= job.RecItemCount(); ++i)
            if (job.GetRecPartsExtendedCost(i) != 0)
                return true;
        for (int i = 1; i <= job.AddItemCount(); ++i)
            if (job.GetAddPartsExtendedCost(i) != 0)
                return true;
        for (int i = 1; i <= job.MiscItemCount(); ++i)
            if (job.GetMiscPartsExtendedCost(i) != 0)
                return true;
    }
    return false;
}

bool frmItemRpt::ProcessJobInfo()
{
    frmLogo::get().show();
    // Each copy restarts the page numbers at 1 with an empty grid.
    m_page = 1;
    m_pagePrinted = false;
    ClearPartsGrid();
    for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot) {
        const ServiceJob& job = Xwdeclr::ProposalJob(slot);
        m_jobCode = job.JobCode;
        txtJob->setText("Service Operation: " + job.JobCode + ' ' + job.JobDesc);
        m_notes = job.ServiceNotes;
        int lines = 0;
        auto add = [&](const QString& line, double cost) {
            // Zero-cost lines are never shown and never counted.
            if (cost == 0)
                return true;
            // A full grid prints as a continued page before the next line is added, so the line
            // after LinesPerPage lines starts the next page.
            if (lines == LinesPerPage) {
                // false ends this copy, because the page header couldn't be printed.
                if (!PrintServicePage(true, slot))
                    return false;
                lines = 0;
            }
            addPartRow(line, cost);
            ++lines;
            return true;
        };
        for (int i = 1; i <= job.RecItemCount(); ++i)
            if (!add(job.GetItemRecParts(i), job.GetRecPartsExtendedCost(i)))
                return false;
        for (int i = 1; i <= job.AddItemCount(); ++i)
            if (!add(job.GetItemAddParts(i), job.GetAddPartsExtendedCost(i)))
                return false;
        for (int i = 1; i <= job.MiscItemCount(); ++i)
            if (!add(job.GetItemMiscParts(i), job.GetMiscPartsExtendedCost(i)))
                return false;
        // A job with no priced line prints nothing, and its notes go unprinted.
        if (lines > 0 && !PrintServicePage(false, slot))
            return false;
    }
    return true;
}

bool frmItemRpt::PrintServicePage(bool continued, int job)
{
    platform::PageCanvas& printer = platform::printer();
    // A job starts on a sheet of its own; a job without a priced line leaves no empty sheet.
    if (m_pagePrinted) {
        // Only a job's closing page sets m_pagePrinted, so the next job's first page starts a
        // sheet of its own; continued pages turn the sheet themselves.
        printer.newPage();
        m_pagePrinted = false;
    }
    // Adds a blank closing row under the items.
    appendPartRow({QStringLiteral(" "), QString(), QString(), QString(), QString()});
    if (!PrintServicePageHeader())
        return false;
    // Counted once the header has printed, before the grid.
    ++m_pagesPrinted;
    XwSupprt::PrintGrid(grdParts, 800);
    if (continued) {
        PrintProcedureTotal(QStringLiteral("Continued on next page"), m_page);
        printer.newPage();
    } else {
        const ServiceJob& j = Xwdeclr::ProposalJob(job);
        // Labor is rate × time + tire mounting: 85 × 2.5 + 20 gives "$232.50". Parts are the three
        // part costs summed.
        PrintProcedureTotal("Labor Total  \t" + XwFormat::number(j.ServRate * j.ServTime + j.TireMount, "$#,###.00")
                                + "\t\tParts Total\t"
                                + XwFormat::number(j.ReCpartsCost() + j.AdDpartsCost() + j.MisCpartsCost(), "$##,###.00"),
                            m_page);
        m_pagePrinted = true;
    }
    ++m_page;
    // Notes print on a job's first page only; its continued pages get an empty note box.
    m_notes.clear();
    ClearPartsGrid();
    return true;
}

bool frmItemRpt::PrintServicePageHeader()
{
    platform::PageCanvas& printer = platform::printer();
    XwSupprt::ResetPrinterPage();
    frmLogo& logo = frmLogo::get();
    // A failed logo print ends the page with nothing counted, and the caller gives up the copy.
    if (!logo.PrintLogoToPage(printer, logo.picLogo->picture()))
        return false;
    if (!Xwdeclr::BackgroundText.isEmpty()) {
        logo.PrintDiagonalText(Xwdeclr::BackgroundText);
        // After the diagonal text, prints a blank with an opaque font, then clears any printer
        // error before the heading.
        printer.setFontTransparent(false);
        printer.printText(QStringLiteral(" "));
        printer.setFontTransparent(true);
        printer.clearError();
    }
    PrintProposalHeader(m_jobCode);
    XwSupprt::PrintTaggedControls(this, kHeaderTag);
    PrintNoteBox(m_notes);
    return true;
}

void frmItemRpt::PrintProposalHeader(const QString& jobCode)
{
    using namespace Xwdeclr;
    platform::PageCanvas& printer = platform::printer();
    // Sizes follow the printer's current font size b: the proposal number at b+2, the title at 3×b
    // (30 for b = 10) and the parts-list line at b+1. b is restored at the end.
    const int b = int(printer.fontSize());
    auto right = [&](double y, int size, const QString& text) {
        printer.setFontSize(size);
        // Right-aligned, so each text ends at 11300 twips.
        printer.setCurrentPosition(11300 - printer.textWidth(text), y);
        printer.printText(text);
    };
    right(300, b, platform::formattedDate(platform::clock().today(), "mmmm d, yyyy"));
    right(600, b + 2, "Proposal # " + CurrentQuoteNumber);
    right(1000, b, "Account # " + AccountNumber);
    right(1500, b, jobCode);
    PrintDealerAddress();
    printer.setFontSize(3 * b);
    const QString title = QStringLiteral("Service Repair Proposal");
    printer.setCurrentPosition(centred(printer, title, 11600), 1100);
    printer.printText(title);
    printer.setFontSize(b + 1);
    const QString list = QStringLiteral("Required Parts List*");
    // Only x is set: the list line prints at whatever vertical position the title's printText
    // leaves.
    printer.setCurrentX(centred(printer, list, 11600));
    printer.printText(list);
    printer.setFontSize(b);
}

void frmItemRpt::PrintDealerAddress()
{
    namespace d = db::dlrdata;
    const db::RecordSet dealer = DealerStore::Record(Xwdeclr::DbConnection());
    // Without a dealer record, the message is shown and the heading prints without the dealer
    // lines.
    if (dealer.isEmpty()) {
        platform::msgBox(QStringLiteral("Dealer information couldn't be found for\r\nthe parts list"));
        return;
    }
    platform::PageCanvas& printer = platform::printer();
    QString phone = dealer.text(d::PHONE);
    // A dealer without a fax number prints no "Fax" either.
    if (!dealer.text(d::FAX).trimmed().isEmpty())
        phone += "    Fax " + dealer.text(d::FAX);
    const QPair<int, QString> lines[] = {
        {12, dealer.text(d::DEALERSHIP_NAME)},
        {10, dealer.text(d::Address)},
        {10, dealer.text(d::CITY) + ", " + dealer.text(d::State) + "  " + dealer.text(d::ZIP)},
        {10, phone},
    };
    // Dealer lines start 200 twips down, each centred across 11600 twips, with the name in
    // 12-point and the rest in 10.
    printer.setCurrentY(200);
    for (const auto& [size, text] : lines) {
        printer.setFontSize(size);
        printer.setCurrentX(centred(printer, text, 11600));
        printer.printText(text);
    }
}

QStringList frmItemRpt::NoteLines(const QString& notes)
{
    QStringList lines;
    const QString text = "Service Note: " + notes;
    int at = 0;
    // A remainder of 130 characters or more is cut at the first blank from its 120th character on,
    // the blank kept on the line: with a blank at 125, the line takes 126 characters. A shorter
    // remainder stays whole up to its next line break. The 14-character "Service Note: " prefix
    // counts toward the first line.
    while (at < text.size()) {
        int breakLength = 0;
        const int br = lineBreak(text, at, &breakLength);
        int end = text.size(); // where the line's text ends
        int next = text.size(); // where the next line starts
        if (text.size() - at >= 130) {
            const int blank = text.indexOf(' ', at + 119);
            // A blank of the line keeps its place on it; without one the line is cut after
            // its 120th character.
            end = blank >= 0 ? blank + 1 : at + 120;
            next = end;
        }
        // A line break before that point ends the line, and goes.
        if (br >= 0 && br < end) {
            end = br;
            next = br + breakLength;
        }
        lines << text.mid(at, end - at);
        at = next;
    }
    return lines;
}

void frmItemRpt::PrintNoteBox(const QString& notes)
{
    platform::PageCanvas& printer = platform::printer();
    const platform::FillStyle fill = printer.fillStyle();
    printer.setFillStyle(platform::FillStyle::Transparent);
    // Draws a transparent box, 10228 by 835 twips, at 1000, 3555, then restores the caller's fill
    // style.
    printer.drawBox(1000, 3555, 10228, 835);
    printer.setFillStyle(fill);
    // Note lines start 100 twips below the box's top and 50 inside its left edge.
    printer.setCurrentY(3655);
    for (const QString& line : NoteLines(notes)) {
        printer.setCurrentX(1050);
        printer.printText(line);
    }
}

void frmItemRpt::PrintProcedureTotal(const QString& text, int page)
{
    platform::PageCanvas& printer = platform::printer();
    // The procedure line prints 2 points larger than the current size, which is restored for the
    // page number.
    const double size = printer.fontSize();
    const QString taxes = QStringLiteral("*Does not include applicable taxes, environmental, travel or transportation charges");
    // The taxes note, the total line and the page number are centred across 12000 twips, at 13500,
    // 13800 and 14100 down.
    printer.setCurrentPosition(centred(printer, taxes, 12000), 13500);
    printer.printText(taxes);
    printer.setFontSize(size + 2);
    printer.setCurrentPosition(centred(printer, text, 12000), 13800);
    printer.printText(text);
    printer.setFontSize(size);
    const QString pageText = "Page - " + QString::number(page);
    printer.setCurrentPosition(centred(printer, pageText, 12000), 14100);
    printer.printText(pageText);
    const QString version = QStringLiteral("%1.%2.%3").arg(XwVersion::Major).arg(XwVersion::Minor).arg(XwVersion::Revision);
    // The version shares the page number's line and ends at 11200 twips.
    printer.setCurrentPosition(11200 - printer.textWidth(version), 14100);
    printer.printText(version);
}
