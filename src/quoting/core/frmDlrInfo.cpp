/*
 * Edits the dealer's DlrData record: the mark-up factor, the quote's opening and closing texts,
 * the dealer's address, four zones of service rates and the PM service times. The constructor
 * builds five tabs of boxes and binds each box to a column of m_record with a display and read
 * format. Form_Load places the window and loads the record. Saving fills empty boxes with a blank,
 * reads the boxes through their formats and writes the row. Only then does it copy the mark-up and
 * the zone 1 rates into the program's pricing state. An event filter keeps the phone boxes and the
 * number boxes in their display forms.
 */
#include "frmDlrInfo.h"

#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/DlrDataTable.h"
#include "db/Schema.h"
#include "forms/BadBoxReport.h"
#include "modDBFunctionsBrindlow.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace d = db::dlrdata;

namespace {

// This pattern gives two decimals. It is shared by the rate and hour formats and by the focus-out
// reformat in eventFilter, so loaded values and typed values look alike.
const QString kRatePattern = QStringLiteral("###.00");

QLineEdit* lineEdit(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// Tab moves to the next box instead of typing a tab character into the quote text.
QPlainTextEdit* textEdit(QWidget* parent, const QString& name)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    return box;
}

QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The mark-up as stored, unformatted; the save reads it as the price routines read amounts, and a
// factor below 0.5 becomes 1.
forms::Format markUpFormat()
{
    forms::Format f;
    // The shown value keeps up to 15 significant digits, so a stored 1.3333 appears as it is. A
    // null shows as an empty box.
    f.show = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15); };
    f.read = [](const QString& t, const db::Column& column, const QString& caption) {
        // For example "$1.25" reads as 1.25, while "0.3", "-2" or "abc" (parsed as 0) are all
        // saved as 1.
        const double parsed = Xwdeclr::ParseAmount(t);
        return QVariant(forms::checkedNumber(parsed < 0.5 ? 1.0 : parsed, t, column, caption, forms::Sign::Any, nullptr));
    };
    return f;
}

} // namespace

frmDlrInfo::frmDlrInfo(QWidget* parent)
    : XwChildWindow("frmDlrInfo", " Confidential Dealer Information ", parent), m_record(d::table)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);

    lblWarning = new QLabel(this);
    lblWarning->setObjectName("lblWarning");
    lblWarning->setAlignment(Qt::AlignCenter);
    lblWarning->setFrameShape(QFrame::Panel);
    lblWarning->setFrameShadow(QFrame::Raised);
    lblWarning->setAutoFillBackground(true);
    QFont bold = lblWarning->font();
    bold.setBold(true);
    lblWarning->setFont(bold);
    QPalette warn = lblWarning->palette();
    warn.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    warn.setColor(QPalette::WindowText, Qt::red);
    lblWarning->setPalette(warn);

    tabDealer = new QTabWidget(this);
    tabDealer->setObjectName("tabDealer");

    // "&Mark-up"
    auto* markup = new QWidget;
    txtMarkup = lineEdit(markup, "txtMarkup");
    txtResell = lineEdit(markup, "txtResell");
    // The resell box is only a preview that txtMarkup_Change fills. It is not bound to any column,
    // so it is never saved, and it cannot take the focus.
    txtResell->setReadOnly(true);
    txtResell->setFocusPolicy(Qt::NoFocus);
    QPalette grey = txtResell->palette();
    grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    txtResell->setPalette(grey);
    txtMarkup->setMaximumWidth(120);
    txtResell->setMaximumWidth(120);
    {
        auto* l = new QGridLayout(markup);
        l->addWidget(label("What is the Parts Pricing Factor you apply to the Customer List price to arrive at "
                           "your selling price?",
                           markup),
                     0, 0, 1, 3);
        l->addWidget(txtMarkup, 1, 1);
        l->addWidget(new QLabel("ex. a $100.00 part will resell for ", markup), 2, 0, Qt::AlignRight);
        l->addWidget(txtResell, 2, 1);
        l->setColumnStretch(0, 1);
        l->setColumnStretch(2, 1);
        l->setRowStretch(3, 1);
    }
    tabDealer->addTab(markup, "&Mark-up");

    // "&Opening Lines"
    auto* opening = new QWidget;
    txtOpening = textEdit(opening, "txtOpening");
    {
        auto* l = new QVBoxLayout(opening);
        l->addWidget(label("What text do you want to appear  after the opening line on the printed Customer Quote?",
                           opening));
        l->addWidget(txtOpening);
    }
    tabDealer->addTab(opening, "&Opening Lines");

    // "&Closing Lines"
    auto* closing = new QWidget;
    txtClosing = lineEdit(closing, "txtClosing");
    txtLastLine = textEdit(closing, "txtLastLine");
    {
        auto* l = new QVBoxLayout(closing);
        l->addWidget(label("What text do you wish to use as the closing line?", closing));
        l->addWidget(txtClosing);
        l->addWidget(label("What text do you wish to use as the last line?", closing));
        l->addWidget(txtLastLine);
    }
    tabDealer->addTab(closing, "&Closing Lines");

    // "&Dealer Info."
    auto* info = new QWidget;
    txtDealership = lineEdit(info, "txtDealership");
    txtAddress = lineEdit(info, "txtAddress");
    txtCity = lineEdit(info, "txtCity");
    txtState = lineEdit(info, "txtState");
    txtZip = lineEdit(info, "txtZip");
    txtRep = lineEdit(info, "txtRep");
    txtRepTitle = lineEdit(info, "txtRepTitle");
    txtPhone = lineEdit(info, "txtPhone");
    txtFax = lineEdit(info, "txtFax");
    {
        auto* l = new QGridLayout(info);
        l->addWidget(label("How should your company information appear on the printed customer proposal", info), 0, 0,
                     1, 6);
        l->addWidget(new QLabel("Dealership Name", info), 1, 0);
        l->addWidget(txtDealership, 1, 1, 1, 5);
        l->addWidget(new QLabel("Address", info), 2, 0);
        l->addWidget(txtAddress, 2, 1, 1, 5);
        l->addWidget(new QLabel("City", info), 3, 0);
        l->addWidget(txtCity, 3, 1);
        l->addWidget(new QLabel("State", info), 3, 2);
        l->addWidget(txtState, 3, 3);
        l->addWidget(new QLabel("Zip", info), 3, 4);
        l->addWidget(txtZip, 3, 5);
        l->addWidget(new QLabel("Dealer Rep.", info), 4, 0);
        l->addWidget(txtRep, 4, 1, 1, 5);
        l->addWidget(new QLabel("Title", info), 5, 0);
        l->addWidget(txtRepTitle, 5, 1, 1, 5);
        l->addWidget(new QLabel("Phone", info), 6, 0);
        l->addWidget(txtPhone, 6, 1);
        l->addWidget(new QLabel("Fax", info), 6, 2);
        l->addWidget(txtFax, 6, 3, 1, 3);
        l->setRowStretch(7, 1);
    }
    tabDealer->addTab(info, "&Dealer Info.");

    // "Service Ra&tes"
    auto* rates = new QWidget;
    {
        auto* l = new QGridLayout(rates);
        // Column 0 holds the row captions; columns 1 to 4 hold zones 1 to 4.
        for (int zone = 1; zone <= 4; ++zone)
            l->addWidget(new QLabel(QStringLiteral("Zone %1").arg(zone), rates), 0, zone, Qt::AlignCenter);
        struct Row
        {
            const char* caption;
            const char* name;
            QList<QLineEdit*>* boxes;
        };
        // Each row points at its member list, so the loop below fills txtServRate and the others.
        // Index i holds zone i+1, and the boxes are named like "txtServRate_0".
        const Row rows[] = {{"Hourly Service Rate", "txtServRate", &txtServRate},
                            {"Hourly Travel Rate", "txtTrvlRate", &txtTrvlRate},
                            {"Hourly Transportation Rate", "txtTransRate", &txtTransRate},
                            {"PM Labor Rate", "txtPMrate", &txtPMrate}};
        int r = 1;
        for (const Row& row : rows) {
            l->addWidget(new QLabel(row.caption, rates), r, 0);
            for (int i = 0; i < 4; ++i) {
                QLineEdit* box = lineEdit(rates, QStringLiteral("%1_%2").arg(row.name).arg(i));
                box->setAlignment(Qt::AlignRight);
                row.boxes->append(box);
                l->addWidget(box, r, i + 1);
            }
            ++r;
        }
        l->addWidget(new QLabel("Default PM Service Times", rates), r++, 0, 1, 5);
        struct Time
        {
            const char* caption;
            const char* name;
            QLineEdit** box;
        };
        // The member pointer is written through box, so txtBasicTime and the other two are set
        // here.
        const Time timeRows[] = {{"Basic PM", "txtBasicTime", &txtBasicTime},
                                 {"Basic +", "txtPlusTime", &txtPlusTime},
                                 {"Comprehensive", "txtCompTime", &txtCompTime}};
        auto* timeLine = new QHBoxLayout;
        for (const Time& t : timeRows) {
            QLineEdit* box = lineEdit(rates, t.name);
            box->setAlignment(Qt::AlignRight);
            *t.box = box;
            timeLine->addWidget(new QLabel(t.caption, rates));
            timeLine->addWidget(box);
            timeLine->addWidget(new QLabel("Hrs", rates));
            timeLine->addSpacing(12);
        }
        timeLine->addStretch();
        l->addLayout(timeLine, r++, 0, 1, 5);
        l->addWidget(new QLabel("NOTE: Quick Proposal uses Zone 1 Rates", rates), r++, 0, 1, 5);
        l->setRowStretch(r, 1);
    }
    tabDealer->addTab(rates, "Service Ra&tes");

    cmdExit = namedButton("cmdExit", "&Return to Menu");
    cmdSave = namedButton("cmdSave", "&Save Changes");
    connect(cmdExit, &QPushButton::clicked, this, &frmDlrInfo::cmdExit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmDlrInfo::cmdSave_Click);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblWarning);
    main->addWidget(tabDealer, 1);
    main->addLayout(buttonRow({cmdExit, cmdSave}));

    // The preview follows every change to the mark-up, including the text the record load puts in.
    connect(txtMarkup, &QLineEdit::textChanged, this, &frmDlrInfo::txtMarkup_Change);
    Xwdeclr::SelectTextOnEntry(txtMarkup);
    for (QLineEdit* box : numberBoxes())
        Xwdeclr::SelectTextOnEntry(box);
    // bindBoxes reads the box members, so it must run after every box above exists.
    bindBoxes();
    watchBoxes();
}

void frmDlrInfo::bindBoxes()
{
    // In the order the save assigns the columns.
    const forms::Format asText = forms::text();
    // Only the mark-up has a caption of its own; the text columns take none.
    const struct
    {
        QWidget* box;
        QString column;
        forms::Format format;
        QString caption;
    } boxes[] = {{txtOpening, d::OPENING_TEXT, asText, {}},
                 {txtClosing, d::CLOSING_LINE, asText, {}},
                 {txtLastLine, d::LAST_TEXT, asText, {}},
                 {txtRep, d::REP, asText, {}},
                 {txtRepTitle, d::Title, asText, {}},
                 {txtMarkup, d::MARK_UP_FACTOR, markUpFormat(), "Mark-up"},
                 {txtDealership, d::DEALERSHIP_NAME, asText, {}},
                 {txtAddress, d::Address, asText, {}},
                 {txtCity, d::CITY, asText, {}},
                 {txtState, d::State, asText, {}},
                 {txtZip, d::ZIP, asText, {}},
                 {txtPhone, d::PHONE, asText, {}},
                 {txtFax, d::FAX, asText, {}}};
    for (const auto& b : boxes)
        m_record.bind(b.box, b.column, b.format, b.caption);
    // Rates and hours are never negative.
    const forms::Format rate =
        forms::number([](double v) { return XwFormat::number(v, kRatePattern); }, forms::Sign::NotNegative);
    const QStringList rows{"Hourly Service Rate", "Hourly Travel Rate", "Hourly Transportation Rate", "PM Labor Rate"};
    for (int i = 0; i < 4; ++i) {
        // For example i of 1 gives captions such as "Zone 2 Hourly Travel Rate", bound to the
        // column for zone 2.
        const QString zone = QStringLiteral("Zone %1 ").arg(i + 1);
        m_record.bind(txtServRate[i], d::ServRate(i + 1), rate, zone + rows[0]);
        m_record.bind(txtTrvlRate[i], d::TrvlRate(i + 1), rate, zone + rows[1]);
        m_record.bind(txtTransRate[i], d::TransRate(i + 1), rate, zone + rows[2]);
        m_record.bind(txtPMrate[i], d::PMRate(i + 1), rate, zone + rows[3]);
    }
    m_record.bind(txtBasicTime, d::BasicPMTime, rate, "Basic PM service time");
    m_record.bind(txtPlusTime, d::PlusPMTime, rate, "Basic + service time");
    m_record.bind(txtCompTime, d::CompPMTime, rate, "Comprehensive service time");
}

QString frmDlrInfo::warningText()
{
    // The warning takes two lines, broken at the embedded newline.
    return QStringLiteral("WARNING!") + "\n" + "BE AWARE THAT ANY " + "CHANGES THAT YOU MAKE IN THIS FORM WILL MODIFY"
           + "\n" + "THE WAY IN WHICH ALL OTHER PROGRAMS" + " ARRIVE AT PRICING.";
}

QString frmDlrInfo::defaultLastParagraph()
{
    // This stands in for the last line when the stored one is empty; the blank underscores are
    // left for the clerk to fill in.
    return QStringLiteral("We trust that this quotation meets") + " with your approval, however, should you "
           + "require any further information, please do " + "not hesitate to contact either _______________ "
           + " (Service Manager) or myself.";
}

QList<QLineEdit*> frmDlrInfo::numberBoxes() const
{
    // In the order the record takes them: zone 1's four rates, then zones 2 to 4, then the times.
    QList<QLineEdit*> boxes;
    // The list holds 16 rate boxes, four per zone, then 3 time boxes. It is rebuilt on every call,
    // including each focus-out that eventFilter sees.
    for (int i = 0; i < 4; ++i)
        boxes << txtServRate[i] << txtTrvlRate[i] << txtTransRate[i] << txtPMrate[i];
    boxes << txtBasicTime << txtPlusTime << txtCompTime;
    return boxes;
}

void frmDlrInfo::Form_Load()
{
    // False gives the shorter height of 7000 twips.
    Xwdeclr::PlaceChildForm(this, false);
    lblWarning->setText(warningText());
    GetDlrInfo();
}

void frmDlrInfo::GetDlrInfo()
{
    try {
        // If the load fails, the error is shown and the default last paragraph is not put in.
        m_record.load(Xwdeclr::DbConnection());
    } catch (const db::DbError& e) {
        forms::showDbError(e, forms::RecordBinding::databaseErrorBox());
        return;
    }
    // The default appears only when the stored text is empty. After a save, an emptied box holds a
    // single blank, so the default does not come back.
    if (txtLastLine->toPlainText().isEmpty())
        txtLastLine->setPlainText(defaultLastParagraph());
}

QString frmDlrInfo::rowVersionText() const
{
    // This gives an empty text when no row version was loaded; otherwise the version in hex.
    return m_record.version().isEmpty() ? QString() : modDBFunctionsBrindlow::RowVersionToHex(m_record.version());
}

void frmDlrInfo::ScanForNullTextBoxes()
{
    // Every line edit found among the children is filled this way, the unbound resell preview
    // included.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box->text().isEmpty())
            box->setText(QStringLiteral(" "));
    for (QPlainTextEdit* box : findChildren<QPlainTextEdit*>())
        if (box->toPlainText().isEmpty())
            box->setPlainText(QStringLiteral(" "));
}

bool frmDlrInfo::SaveDlrInfo()
{
    ScanForNullTextBoxes();
    // When the boxes cannot be read through their formats, no row comes back and nothing is
    // written.
    const std::optional<forms::Row> row = forms::readOrReport(m_record);
    if (!row)
        return false;
    if (!forms::saveOrShowFailure([&] { return m_record.write(Xwdeclr::DbConnection(), *row); }, forms::Guarded::Record,
                                  forms::RecordBinding::databaseErrorBox())) {
        // Show the row as it now stands.
        GetDlrInfo();
        return false;
    }
    // The program prices with the new values only once they are stored.
    Xwdeclr::MarkUpFactor = row->value(d::MARK_UP_FACTOR).toDouble();
    Xwdeclr::ZoneLaborRate = row->value(d::ServRate(1)).toDouble();
    Xwdeclr::ZoneTravelRate = row->value(d::TrvlRate(1)).toDouble();
    Xwdeclr::ZoneTransportRate = row->value(d::TransRate(1)).toDouble();
    return true;
}

void frmDlrInfo::cmdSave_Click()
{
    // The window closes only after a save that succeeded; a failed save leaves it open with the
    // reloaded or reported values.
    if (SaveDlrInfo())
        cmdExit_Click();
}

void frmDlrInfo::cmdExit_Click()
{
    closeWindow();
}

void frmDlrInfo::txtMarkup_Change()
{
    const QString text = txtMarkup->text();
    if (text.isEmpty()) {
        txtResell->clear();
    } else if (text == QLatin1String(".")) {
        txtMarkup->setText(QStringLiteral("0."));
        txtMarkup->setCursorPosition(2);
    } else {
        // The preview is 100 times the raw parsed factor, with none of the save's rule for values
        // below 0.5. So "1.35" shows 135.00, and "0.3" shows 30.00 although it is saved as 1.
        txtResell->setText(XwFormat::number(100.0 * Xwdeclr::ParseAmount(text), QStringLiteral("###,###.00")));
    }
}

void frmDlrInfo::escapePressed()
{
    // Escape leaves the window as Return to Menu does, without saving.
    cmdExit_Click();
}

bool frmDlrInfo::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
        // The phone and fax boxes are re-formatted after every key release and on entry, as "(123)
        // 456-7890" from their first ten digits.
        if (watched == txtPhone || watched == txtFax)
            Xwdeclr::FormatPhoneBox(static_cast<QLineEdit*>(watched));
        break;
    case QEvent::FocusOut:
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && numberBoxes().contains(box))
            box->setText(XwFormat::text(box->text(), kRatePattern));
        break;
    default:
        break;
    }
    // Every event still goes on to the base filter, and its answer is returned, so nothing is
    // swallowed here.
    return XwChildWindow::eventFilter(watched, event);
}
