#pragma once
// The road of a service proposal through the real windows, from New Quote on the start window to
// the printed proposal: customer, truck, operation, two catalogue jobs (one with a dealer line
// item, one with 45 parts), hours, SAVE, review, travel in zone 2, "&Save and Print".
#include "JobWindowsFixture.h"
#include "PrintingFixture.h"

#include "XwSupprt.h"
#include "XwWindows.h"
#include "db/DealerLineItemsTable.h"
#include "db/XwTwoTable.h"
#include "frmCustData.h"
#include "frmCustFind.h"
#include "frmGetAddress.h"
#include "frmJobDescrip.h"
#include "frmJobForm.h"
#include "frmLineItem.h"
#include "frmObjViewr.h"
#include "frmServOp.h"
#include "frmStart.h"
#include "frmTrvlTran.h"
#include "platform/SheetView.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

namespace road {

inline constexpr int LongJobParts = 45;

// The catalogue of the job windows, a second job of 45 recommended parts, the dealer with its
// zone rates and one line item, and the customer C1001 with a contact and the truck SN100.
inline void addData(const QSqlDatabase& conn)
{
    jw::addCatalogue(conn);
    namespace t = db::xwtwo;
    QList<QVariantList> parts;
    for (int i = 1; i <= LongJobParts; ++i)
        parts << QVariantList{"TV12A02", QString("CH-%1").arg(i, 3, 10, QChar('0')), QString("CHAIN PART %1").arg(i, 3, 10, QChar('0')), "", 1, 1, 2.0};
    db::insertRows(conn, t::table, {t::Job_Code, t::PART_Num, t::PART_DESCRIPTION, t::Comments, t::xw_qty, t::Dealer_Qty, t::Consumer_List},
                   parts);
    namespace li = db::dealerlineitems;
    db::insertRows(conn, li::table, {li::Mfr, li::PartNum, li::Descrip, li::Price}, {{"TVN", "HY-46", "Hydraulic oil 5 gal", 64.9}});
    pf::addDealer(conn);
    pf::addCustomer(conn, "C1001", "Acme Warehousing");
    pf::addContact(conn, "C1001", "Ms.", "Dana", "Cole");
    pf::addTruck(conn, "C1001", "SN100", "FG25", {{db::tbltruck::FleetNo, "F-7"}, {db::tbltruck::MastType, 1}});
}

// What the program's start leaves behind for a new proposal: the zone-1 rates and the mark-up.
inline void startProgram()
{
    Xwdeclr::reset();
    Xwdeclr::UserIsAdmin = true;
    XwSupprt::LoadZoneRates();
}

template <class Window>
Window* loaded(XwWindows::Window window)
{
    auto* w = qobject_cast<Window*>(XwWindows::loaded(window));
    if (!w)
        qFatal("window %s is not open", qPrintable(XwWindows::nameOf(window)));
    return w;
}

// The address window as a person answers it: the billing address, the contact, "Parts &Lists".
inline int answerAddressWindow(QDialog& dialog)
{
    auto* address = qobject_cast<frmGetAddress*>(&dialog);
    if (!address)
        return dialog.exec();
    address->show();
    address->optBillAddress->click();
    if (address->lstContacts->count() > 0) {
        address->lstContacts->setCurrentRow(0);
        address->lstContacts_Click();
    }
    address->cmdParts->click();
    return address->result();
}

// The road's truck in the operation window: TORVAN, FG25 Series, the Adjustments operation ticked.
inline void chooseAdjustments(frmServOp* servOp)
{
    servOp->cboBrand->setEditText("TORVAN");
    servOp->FillModelListBox();
    servOp->lstModel->setCurrentItem(servOp->lstModel->findItems("FG25 Series", Qt::MatchExactly).value(0));
    for (QCheckBox* box : servOp->chkServOp)
        if (box->text() == "Adjustments")
            box->setCheckState(Qt::Checked);
}

// One job chosen in the job list: the job window opens, hours are typed, SAVE.
inline void saveJob(frmJobDescrip* list, int row, const QString& hours, bool dealerItem)
{
    list->grdDesc_Click(row);
    auto* job = loaded<frmJobForm>(XwWindows::Window::frmJobForm);
    if (dealerItem) {
        job->SSTab1->setCurrentIndex(frmJobForm::Miscellaneous);
        job->cmdDlrItem_Click();
        auto* picker = loaded<frmLineItem>(XwWindows::Window::frmLineItem);
        picker->grdLineItems_Click(0);
        picker->cmdOrder_Click();
    }
    job->SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
    job->txtHours2->setText(hours);
    job->txtInst->setPlainText("Mast rollers worn.");
    if (!job->cmdExit_Click())
        qFatal("the job was not saved");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Drives the road once; returns the number the proposal was saved under. The caller has the
// program's connection open, the address window answered (answerAddressWindow) and the printer set.
inline QString drive(frmStart* start)
{
    start->cmdQuote_Click();

    auto* find = loaded<frmCustFind>(XwWindows::Window::frmCustFind);
    QAbstractItemModel* customers = find->cboCustomer->model();
    for (int r = 0; r < customers->rowCount(); ++r)
        if (customers->index(r, 1).data().toString() == "Acme Warehousing")
            find->GetCustomerfplst(r);
    find->cmdPrepare_Click();

    auto* customer = loaded<frmCustData>(XwWindows::Window::frmCustData);
    customer->grdTrucks->selectRow(0);
    customer->cmdQuoteRepairs_Click();

    auto* servOp = loaded<frmServOp>(XwWindows::Window::frmServOp);
    chooseAdjustments(servOp);
    servOp->cmdJobs_Click();

    auto* list = loaded<frmJobDescrip>(XwWindows::Window::frmJobDescrip);
    saveJob(list, 1, "2", true);
    saveJob(list, 2, "1.5", false);
    list->cmdExit_Click();

    servOp->cmdReview_Click();
    loaded<frmObjViewr>(XwWindows::Window::frmObjViewr)->cmdExit_Click();
    servOp->cmdExit_Click();

    auto* travel = loaded<frmTrvlTran>(XwWindows::Window::frmTrvlTran);
    travel->cboZone->setCurrentIndex(1);
    travel->txtTrvHours->setText("1.5");
    const QString number = travel->txtQuoteID->text();
    travel->cmdContinue_Click();
    jw::closeAll();
    return number;
}

} // namespace road
