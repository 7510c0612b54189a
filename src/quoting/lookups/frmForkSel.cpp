/*
 * Builds the fork selection window: a unit choice (inches or metric), a size list, two length
 * lists and a parts sheet of matching forks whose chosen row is added to the current job as a
 * pair. Control runs one way. Choosing a size hides the size controls and fills the length lists,
 * choosing a length fills and shows the sheet, and New Selection restores the starting layout.
 * Both length lists are filled in one loop, so a row in lstMetric maps to the inch length at the
 * same row of lstLength. m_job is opened on load, written to by Add, and its window is told to
 * reload when this window closes.
 */
#include "frmForkSel.h"

#include "LookupGrids.h"
#include "PartHandOff.h"
#include "PartsGrids.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/ForkdataTable.h"
#include "ForkStore.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "platform/InstallationSettings.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetView.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace f = db::forkdata;

namespace {

// Appended last to both length lists; choosing it shows the supplier message instead of a grid.
const QString kOther = QStringLiteral("Other");
// One-based column of the sheet's twelfth heading, "List $" in Form_Load; both filling and adding
// use it for the price.
constexpr int kPriceColumn = 12;

// Looks the key up in the installation settings' "forks" group and hands the fallback on to that
// lookup.
QString setting(const char* key, const QString& fallback = {})
{
    return platform::installation().value("forks", QString::fromLatin1(key), fallback);
}

} // namespace

frmForkSel::frmForkSel(QWidget* parent)
    : XwChildWindow("frmForkSel", " Fork Selection Form ", parent)
{
    optForkSize_0 = new QRadioButton("&Inches", this);
    optForkSize_0->setObjectName("optForkSize_0");
    // Inches starts checked, so metric() is false until Metric is clicked.
    optForkSize_0->setChecked(true);
    optForkSize_1 = new QRadioButton("&Metric", this);
    optForkSize_1->setObjectName("optForkSize_1");
    lstForkSize = new QListWidget(this);
    lstForkSize->setObjectName("lstForkSize");
    lstLength = new QListWidget(this);
    lstLength->setObjectName("lstLength");
    lstMetric = new QListWidget(this);
    lstMetric->setObjectName("lstMetric");
    // Enter takes the current row as a click does: the keyboard's only way to choose a size or length.
    for (QListWidget* list : {lstForkSize, lstLength, lstMetric})
        forms::ListKeys::readOnly(list, forms::ListKeys::Enter::AsDoubleClick);
    // Starts hidden; GetForkLengths decides which of the two length lists shows.
    lstMetric->hide();
    lblForkSize = LookupGrids::chosenValueLabel(this, "lblForkSize");
    lblLength = LookupGrids::chosenValueLabel(this, "lblLength");
    F1Book1 = LookupGrids::partsSheet(this);

    picTerms = new QFrame(this);
    picTerms->setObjectName("picTerms");
    picTerms->setFrameShape(QFrame::Box);
    auto* terms = new QHBoxLayout(picTerms);
    terms->addWidget(new QLabel("Definition of Chart Terms", picTerms));
    // The order matters: a label's index in lblTerms is the case lblTerms_Click uses for it, 0 for
    // " Cat." through 7 for " Inset/Offset".
    const char* const captions[] = {" Cat.", "Taper", "Type", " Class", "Cap.", " Tip #", " I.D. / O.D.", " Inset/Offset"};
    for (int i = 0; i < 8; ++i) {
        auto* term = new QLabel(QString::fromLatin1(captions[i]), picTerms);
        term->setObjectName(QStringLiteral("lblTerms_%1").arg(i));
        term->setFrameShape(QFrame::Panel);
        term->setFrameShadow(QFrame::Raised);
        term->setCursor(Qt::PointingHandCursor);
        lblTerms << term;
        terms->addWidget(term);
    }
    // Shown only once a length is chosen (showGrid).
    picTerms->hide();

    picInfo = new QFrame(this);
    picInfo->setObjectName("picInfo");
    picInfo->setFrameShape(QFrame::Box);
    picInfo->setAutoFillBackground(true);
    imgInfo = new QLabel(picInfo);
    imgInfo->setObjectName("imgInfo");
    cmdClrPic = new QPushButton("&Clear Picture", picInfo);
    cmdClrPic->setObjectName("cmdClrPic");
    auto* info = new QVBoxLayout(picInfo);
    info->addWidget(imgInfo, 1, Qt::AlignCenter);
    info->addWidget(cmdClrPic, 0, Qt::AlignCenter);
    // picInfo and the sheet share the layout and are swapped by showPicture and cmdClrPic_Click.
    picInfo->hide();

    lblForkCount = new QLabel(this);
    lblForkCount->setObjectName("lblForkCount");
    lblAdded = LookupGrids::addedLabel(this);
    cmdAdd = namedButton("cmdAdd", "  &Add to Proposal");
    cmdRestart = namedButton("cmdRestart", "   New &Selection");
    // Shown only after a size has been chosen.
    cmdRestart->hide();
    cmdExit = namedButton("cmdExit", "&Return");

    // The radios are visible only before a size is chosen, so switching units refills just the
    // size list.
    connect(optForkSize_0, &QRadioButton::clicked, this, &frmForkSel::GetForkSizes);
    connect(optForkSize_1, &QRadioButton::clicked, this, &frmForkSel::GetForkSizes);
    // Each handler gets a row number and bounds-checks it before reading the item.
    connect(lstForkSize, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { lstForkSize_Click(lstForkSize->row(i)); });
    connect(lstLength, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { lstLength_Click(lstLength->row(i)); });
    connect(lstMetric, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { lstMetric_Click(lstMetric->row(i)); });
    LookupGrids::watchChosenRow(F1Book1, cmdAdd, lblAdded);
    connect(cmdClrPic, &QPushButton::clicked, this, &frmForkSel::cmdClrPic_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmForkSel::cmdAdd_Click);
    connect(cmdRestart, &QPushButton::clicked, this, &frmForkSel::cmdRestart_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmForkSel::cmdExit_Click);

    auto* options = new QVBoxLayout;
    options->addWidget(optForkSize_0);
    options->addWidget(optForkSize_1);
    options->addStretch();
    auto* size = new QVBoxLayout;
    size->addWidget(new QLabel("Fork Size", this));
    size->addWidget(lstForkSize, 1);
    size->addWidget(lblForkSize);
    size->addStretch();
    auto* length = new QVBoxLayout;
    length->addWidget(new QLabel("Length", this));
    length->addWidget(lstLength, 1);
    length->addWidget(lstMetric, 1);
    length->addWidget(lblLength);
    length->addStretch();
    auto* choice = new QHBoxLayout;
    choice->addLayout(options);
    choice->addLayout(size, 1);
    choice->addLayout(length, 1);
    auto* status = new QHBoxLayout;
    status->addWidget(lblForkCount);
    status->addWidget(lblAdded);
    status->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(choice, 1);
    // Sheet and picture both get stretch 2, so a picture takes the sheet's space.
    main->addWidget(F1Book1, 2);
    main->addWidget(picInfo, 2);
    main->addWidget(picTerms);
    main->addLayout(status);
    main->addLayout(buttonRow({cmdAdd, cmdRestart, cmdExit}));
    watchBoxes();
    // Labels have no click signal; eventFilter turns a mouse release on one into lblTerms_Click.
    for (QLabel* term : lblTerms)
        term->installEventFilter(this);
}

bool frmForkSel::metric() const
{
    // Every query passes this, so the size, length and fork lists all follow the radio.
    return optForkSize_1->isChecked();
}

void frmForkSel::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    // Twelve headings with twelve widths.
    LookupGrids::setUpPartsSheet(F1Book1,
                                 {"Part #", "Cat", "Taper", "Type", "Class", "Cap", "Tip #", "O.D.", "I.D.", "Inset/Offset", "Shaft Ht.", "List $"},
                                 {8.25, 4, 4.625, 4.5, 5.5, 4.625, 4.5, 5.75, 8, 10.625, 10, 8}, 10);
    // Loads the inch sizes, since Inches is checked at this point.
    GetForkSizes();
    // The job must be opened before cmdAdd_Click asks m_job for a writable job.
    m_job.open("Fork proposal");
    // The sheet stays hidden until a length is chosen.
    F1Book1->hide();
    ShowForkCount();
}

void frmForkSel::GetForkSizes()
{
    lstForkSize->clear();
    // The list is cleared first, so a failed read leaves it empty rather than showing old sizes.
    if (const auto rs = forms::readOrShowDbError([this] { return ForkStore::sizes(Xwdeclr::DbConnection(), metric()); }))
        for (int r = 0; r < rs->rowCount(); ++r)
            lstForkSize->addItem(XwFormat::fieldText(rs->row(r).value(0)));
}

void frmForkSel::lstForkSize_Click(int row)
{
    // A row outside the list would give a null item below.
    if (row < 0 || row >= lstForkSize->count())
        return;
    // The focus in the size list goes on to the lengths, not to whatever follows the list once hidden.
    const bool hadFocus = lstForkSize->hasFocus();
    optForkSize_0->hide();
    optForkSize_1->hide();
    lstForkSize->hide();
    // This label text is the size the length query uses, and, trimmed, the fork query too.
    lblForkSize->setText(lstForkSize->item(row)->text());
    lblForkSize->show();
    cmdRestart->show();
    GetForkLengths();
    if (hadFocus)
        (metric() ? lstMetric : lstLength)->setFocus(Qt::OtherFocusReason);
}

void frmForkSel::GetForkLengths()
{
    // Both lists are cleared and filled together so their rows stay in step.
    lstLength->clear();
    lstMetric->clear();
    const auto rs = forms::readOrShowDbError(
        [this] { return ForkStore::lengths(Xwdeclr::DbConnection(), metric(), lblForkSize->text()); });
    for (int r = 0; rs && r < rs->rowCount(); ++r) {
        const QString length = XwFormat::fieldText(rs->row(r).value(0));
        lstLength->addItem(length);
        // Example: "48" parses to 48, times 2.54 gives 121.92, formatted with "###" and followed
        // by " cm".
        lstMetric->addItem(XwFormat::number(Xwdeclr::ParseAmount(length) * 2.54, "###") + " cm");
    }
    // "Other" is added only when the table has lengths; with none, both lists stay empty.
    if (lstLength->count() > 0) {
        lstLength->addItem(kOther);
        lstMetric->addItem(kOther);
    }
    // Only the list for the current unit is visible, though both hold the same rows.
    lstLength->setVisible(!metric());
    lstMetric->setVisible(metric());
}

void frmForkSel::lstLength_Click(int row)
{
    if (row < 0 || row >= lstLength->count())
        return;
    chooseLength(row, lstLength, QString());
}

void frmForkSel::lstMetric_Click(int row)
{
    // Also checked against lstLength, because chooseLength reads the inch text at the same row.
    if (row < 0 || row >= lstMetric->count() || row >= lstLength->count())
        return;
    // In metric the label reads, for example, "122 cm / 48".
    chooseLength(row, lstMetric, lstMetric->item(row)->text() + " / ");
}

// Both lists choose the inch length of their row; "Other" has no forks to show.
void frmForkSel::chooseLength(int row, QListWidget* list, const QString& metricPrefix)
{
    // Reads lstLength whichever list was clicked, because the fork query takes the inch length.
    const QString length = lstLength->item(row)->text();
    // "Other" leaves the lists as they are; the supplier message closes the window.
    if (length == kOther) {
        ShowCallCorvix();
        return;
    }
    // Hides the clicked list; the other one is already hidden.
    list->hide();
    lblLength->setText(metricPrefix + length);
    showGrid(length);
}

void frmForkSel::showGrid(const QString& length)
{
    lblLength->show();
    picTerms->show();
    F1Book1->show();
    GetRemainingForkSpecs(length);
    // With no matching forks the sheet shows empty and Add is not enabled here.
    if (F1Book1->sheet().rowCount() > 0) {
        F1Book1->setFocus();
        F1Book1->setActiveCell(1, 1);
        cmdAdd->setEnabled(true);
    }
}

void frmForkSel::GetRemainingForkSpecs(const QString& length)
{
    // fillPartsSheet calls this with a connection and a flag choosing the list or dealer-net
    // price; the size is trimmed and the length text parsed to a number.
    LookupGrids::fillPartsSheet(F1Book1, cmdAdd, kPriceColumn, [&](const QSqlDatabase& conn, bool listPrices) {
        return ForkStore::forks(conn, metric(), lblForkSize->text().trimmed(), Xwdeclr::ParseAmount(length),
                                listPrices ? f::Con_List : f::DlrNet);
    });
}

void frmForkSel::ShowCallCorvix()
{
    // An empty phone setting drops the " at ..." part of the message.
    const QString supplier = setting("supplier", "Corvix");
    const QString phone = setting("supplierPhone");
    // The title is trimmed so that an empty phone leaves no trailing space.
    platform::msgBox("Please call " + supplier + (phone.isEmpty() ? QString() : " at " + phone)
                         + " for custom fork sizes.",
                     platform::Buttons::Ok, platform::Icon::Information, (supplier + ' ' + phone).trimmed());
    // Forks already added stay in the job: the custom job window must show them before it is saved.
    if (CustomJobReceiver* window = m_job.window())
        window->ReloadCustPartsData();
    // The window closes once the message is acknowledged.
    closeWindow();
}

void frmForkSel::ShowForkCount()
{
    lblForkCount->setText("Fork Count = " + QString::number(m_job.count()));
}

// index is the label's position in lblTerms.
void frmForkSel::lblTerms_Click(int index)
{
    const auto info = [](const QString& text, const QString& title) {
        platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, title);
    };
    switch (index) {
    case 0:
        info("Category \n\nA = 4 Pairs or More - Freight Free\n\nC = Does not Include Freight Charges", "Cat.");
        break;
    case 1:
        showPicture("Taper.png");
        break;
    case 2:
        info("type\n\nH - Hook attachment\nP - Pin type attachment", "Type");
        break;
    case 3:
        // The lines are joined with newlines; the empty entries make blank lines between groups.
        info(QStringList{setting("supplier", "Corvix") + " Latch Pin Kits", QString(),
                         "Class II - p/n " + setting("latchPinClassII"),
                         "Class III (1/2\" dia.) - p/n " + setting("latchPinClassIIIHalfInch"),
                         "Class III (5/8\" dia.) - p/n " + setting("latchPinClassIIIFiveEighths"),
                         "Class IV - p/n " + setting("latchPinClassIV"), QString(),
                         "@ - For Narrow Aisle Application Only", QString(), "Distance between hooks:", QString(),
                         "Class II - 16 inches", "Class III - 20 inches", "Class IV - 25 inches"}
                 .join('\n'),
             "Class");
        break;
    case 4:
        info("Capacity\n\nPounds per pair at\n24\" Load Center", "Cap.");
        break;
    case 5:
        showPicture("Tips.png");
        break;
    // Both the I.D./O.D. and Inset/Offset labels show the same picture.
    case 6:
    case 7:
        showPicture("Idod.png");
        break;
    default:
        break;
    }
}

void frmForkSel::showPicture(const QString& name)
{
    // Loaded from the Qt resources under :/images/; a null pixmap means it could not be loaded.
    const QPixmap picture(":/images/" + name);
    if (picture.isNull()) {
        platform::msgBox("The picture " + name + " cannot be loaded.", platform::Buttons::Ok, platform::Icon::Exclamation);
        return;
    }
    // The picture replaces the sheet until Clear Picture is pressed.
    imgInfo->setPixmap(picture);
    F1Book1->hide();
    picInfo->show();
}

void frmForkSel::cmdClrPic_Click()
{
    // Undoes showPicture; the terms strip is clickable only after showGrid, so the sheet was
    // showing before.
    picInfo->hide();
    F1Book1->show();
}

void frmForkSel::cmdAdd_Click()
{
    // With no writable job nothing is added and the count stays as it was.
    ServiceJob* job = m_job.write();
    if (!job
        || !LookupGrids::addChosenPair(*job, F1Book1, cmdAdd, lblForkSize->text().trimmed() + " x " + lblLength->text().trimmed(),
                                       kPriceColumn))
        return;
    // Shown, and the count updated, only when the pair was added.
    lblAdded->show();
    ShowForkCount();
}

// Restores the starting layout. The job, its count, the chosen unit and the size list stay as they
// were; GetForkLengths sets the length lists' visibility again on the next size.
void frmForkSel::cmdRestart_Click()
{
    optForkSize_0->show();
    optForkSize_1->show();
    lstForkSize->show();
    lstLength->clear();
    lstLength->show();
    lstMetric->clear();
    lstMetric->hide();
    lblForkSize->hide();
    lblLength->hide();
    F1Book1->hide();
    picInfo->hide();
    picTerms->hide();
    cmdRestart->hide();
    lblAdded->hide();
    // Stays disabled until a new sheet has rows.
    cmdAdd->setEnabled(false);
}

void frmForkSel::cmdExit_Click()
{
    // The job window reloads so the forks added here show there.
    if (CustomJobReceiver* window = m_job.window())
        window->ReloadCustPartsData();
    closeWindow();
}

bool frmForkSel::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on a terms label counts as a click, and returning true consumes it.
    if (event->type() == QEvent::MouseButtonRelease) {
        // qobject_cast gives null for a widget that is not a label, and indexOf then gives -1.
        const qsizetype index = lblTerms.indexOf(qobject_cast<QLabel*>(watched));
        if (index >= 0) {
            lblTerms_Click(int(index));
            return true;
        }
    }
    // Every other event goes to the base window's filter.
    return XwChildWindow::eventFilter(watched, event);
}
