#include "frmDlrInfo.h"

#include "XwFormat.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/DlrDataTable.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "modDBFunctionsBrindlow.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace d = db::dlrdata;

namespace {

// The most characters a box takes by typing; a longer stored value still shows whole.
constexpr const char* kTypingLimit = "xwTypingLimit";
// What a number box is called in a message.
constexpr const char* kNumberName = "xwNumberName";

const QString kRatePattern = QStringLiteral("###.00");

// A number as the database takes it from a box's text: blanks round it, an optional sign and
// "$", thousands commas, a decimal point. A blank box is no number.
std::optional<double> numberIn(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^[-+]?\$?(\d[\d,]*\.?\d*|\.\d+)$)"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    QString plain = t;
    plain.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Signals a box whose text the database would refuse as a number.
struct NotANumber
{
    QString description;
};

double requireNumber(const QLineEdit* box)
{
    const std::optional<double> v = numberIn(box->text());
    if (!v)
        throw NotANumber{QStringLiteral("%1: \"%2\" is not a number.")
                             .arg(box->property(kNumberName).toString(), box->text())};
    return *v;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, int typingLimit)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setProperty(kTypingLimit, typingLimit);
    return box;
}

QPlainTextEdit* textEdit(QWidget* parent, const QString& name, int typingLimit)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setProperty(kTypingLimit, typingLimit);
    box->setTabChangesFocus(true);
    return box;
}

QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

int textLength(QObject* box)
{
    if (auto* le = qobject_cast<QLineEdit*>(box))
        return int(le->text().size() - le->selectedText().size());
    if (auto* te = qobject_cast<QPlainTextEdit*>(box))
        return int(te->document()->characterCount() - 1 - te->textCursor().selectedText().size());
    return 0;
}

} // namespace

frmDlrInfo::frmDlrInfo(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("frmDlrInfo");
    setWindowTitle(" Confidential Dealer Information ");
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
    txtMarkup = lineEdit(markup, "txtMarkup", 8);
    txtResell = lineEdit(markup, "txtResell", 0);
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
    txtOpening = textEdit(opening, "txtOpening", 8000);
    {
        auto* l = new QVBoxLayout(opening);
        l->addWidget(label("What text do you want to appear  after the opening line on the printed Customer Quote?",
                           opening));
        l->addWidget(txtOpening);
    }
    tabDealer->addTab(opening, "&Opening Lines");

    // "&Closing Lines"
    auto* closing = new QWidget;
    txtClosing = lineEdit(closing, "txtClosing", 40);
    txtLastLine = textEdit(closing, "txtLastLine", 8000);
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
    txtDealership = lineEdit(info, "txtDealership", 100);
    txtAddress = lineEdit(info, "txtAddress", 100);
    txtCity = lineEdit(info, "txtCity", 30);
    txtState = lineEdit(info, "txtState", 6);
    txtZip = lineEdit(info, "txtZip", 10);
    txtRep = lineEdit(info, "txtRep", 100);
    txtRepTitle = lineEdit(info, "txtRepTitle", 100);
    txtPhone = lineEdit(info, "txtPhone", 16);
    txtFax = lineEdit(info, "txtFax", 16);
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
        for (int zone = 1; zone <= 4; ++zone)
            l->addWidget(new QLabel(QStringLiteral("Zone %1").arg(zone), rates), 0, zone, Qt::AlignCenter);
        struct Row
        {
            const char* caption;
            const char* name;
            QList<QLineEdit*>* boxes;
        };
        const Row rows[] = {{"Hourly Service Rate", "txtServRate", &txtServRate},
                            {"Hourly Travel Rate", "txtTrvlRate", &txtTrvlRate},
                            {"Hourly Transportation Rate", "txtTransRate", &txtTransRate},
                            {"PM Labor Rate", "txtPMrate", &txtPMrate}};
        int r = 1;
        for (const Row& row : rows) {
            l->addWidget(new QLabel(row.caption, rates), r, 0);
            for (int i = 0; i < 4; ++i) {
                QLineEdit* box = lineEdit(rates, QStringLiteral("%1_%2").arg(row.name).arg(i), 6);
                box->setAlignment(Qt::AlignRight);
                box->setProperty(kNumberName, QStringLiteral("Zone %1 %2").arg(i + 1).arg(row.caption));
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
        const Time timeRows[] = {{"Basic PM", "txtBasicTime", &txtBasicTime},
                                 {"Basic +", "txtPlusTime", &txtPlusTime},
                                 {"Comprehensive", "txtCompTime", &txtCompTime}};
        auto* timeLine = new QHBoxLayout;
        for (const Time& t : timeRows) {
            QLineEdit* box = lineEdit(rates, t.name, 6);
            box->setAlignment(Qt::AlignRight);
            box->setProperty(kNumberName, QStringLiteral("%1 service time").arg(t.caption));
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

    cmdExit = new QPushButton("&Return to Menu", this);
    cmdExit->setObjectName("cmdExit");
    cmdSave = new QPushButton("&Save Changes", this);
    cmdSave->setObjectName("cmdSave");
    connect(cmdExit, &QPushButton::clicked, this, &frmDlrInfo::cmdExit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmDlrInfo::cmdSave_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    buttons->addWidget(cmdSave);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblWarning);
    main->addWidget(tabDealer, 1);
    main->addLayout(buttons);

    connect(txtMarkup, &QLineEdit::textChanged, this, &frmDlrInfo::txtMarkup_Change);
    Xwdeclr::SelectTextOnEntry(txtMarkup);
    for (QLineEdit* box : numberBoxes())
        Xwdeclr::SelectTextOnEntry(box);
    // The window sees its boxes' keys and focus first: Esc, typing limits, number and phone formats.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Xwdeclr::EnterMovesOn(this);
}

QString frmDlrInfo::warningText()
{
    return QStringLiteral("WARNING!") + "\n" + "BE AWARE THAT ANY " + "CHANGES THAT YOU MAKE IN THIS FORM WILL MODIFY"
           + "\n" + "THE WAY IN WHICH ALL OTHER PROGRAMS" + " ARRIVE AT PRICING.";
}

QString frmDlrInfo::defaultLastParagraph()
{
    return QStringLiteral("We trust that this quotation meets") + " with your approval, however, should you "
           + "require any further information, please do " + "not hesitate to contact either _______________ "
           + " (Service Manager) or myself.";
}

QList<QLineEdit*> frmDlrInfo::numberBoxes() const
{
    // In the order the record takes them: zone 1's four rates, then zones 2 to 4, then the times.
    QList<QLineEdit*> boxes;
    for (int i = 0; i < 4; ++i)
        boxes << txtServRate[i] << txtTrvlRate[i] << txtTransRate[i] << txtPMrate[i];
    boxes << txtBasicTime << txtPlusTime << txtCompTime;
    return boxes;
}

void frmDlrInfo::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    lblWarning->setText(warningText());
    GetDlrInfo();
}

void frmDlrInfo::GetDlrInfo()
{
    db::RecordSet rs;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        rs = db::select(conn, db::sqlText(conn, "SELECT * FROM {DLRDATA} ORDER BY {ID}"));
        if (!rs.isEmpty()) {
            m_id = rs.value(d::ID);
            m_rowVersion = rs.value(db::kConcurTs).toByteArray();
            m_rowVersionText = modDBFunctionsBrindlow::RowVersionToHex(rs.value(db::kConcurTs));
        } else {
            // Nothing to write back into: a save reports the record as changed.
            m_id = QVariant();
            m_rowVersion.clear();
            m_rowVersionText.clear();
        }
    } catch (const db::DbError& e) {
        platform::msgBox(QStringLiteral("%1\n%2\n%3").arg(e.number()).arg("Database", e.description()),
                         platform::Buttons::Ok, platform::Icon::Exclamation);
        return;
    }

    if (!rs.isEmpty()) {
        const struct
        {
            QLineEdit* box;
            QString column;
        } texts[] = {{txtDealership, d::DEALERSHIP_NAME}, {txtAddress, d::Address}, {txtCity, d::CITY},
                     {txtState, d::State},                {txtZip, d::ZIP},          {txtPhone, d::PHONE},
                     {txtFax, d::FAX},                    {txtRep, d::REP},          {txtRepTitle, d::Title},
                     {txtClosing, d::CLOSING_LINE}};
        for (const auto& t : texts)
            t.box->setText(rs.text(t.column));
        txtOpening->setPlainText(rs.text(d::OPENING_TEXT));
        txtLastLine->setPlainText(rs.text(d::LAST_TEXT));

        // The factor as stored, unformatted.
        const QVariant factor = rs.value(d::MARK_UP_FACTOR);
        txtMarkup->setText(factor.isNull() ? QString() : QString::number(factor.toDouble(), 'g', 15));

        auto rate = [&rs](const QString& column) { return XwFormat::number(rs.value(column).toDouble(), kRatePattern); };
        for (int i = 0; i < 4; ++i) {
            txtServRate[i]->setText(rate(d::ServRate(i + 1)));
            txtTrvlRate[i]->setText(rate(d::TrvlRate(i + 1)));
            txtTransRate[i]->setText(rate(d::TransRate(i + 1)));
            txtPMrate[i]->setText(rate(d::PMRate(i + 1)));
        }
        txtBasicTime->setText(rate(d::BasicPMTime));
        txtPlusTime->setText(rate(d::PlusPMTime));
        txtCompTime->setText(rate(d::CompPMTime));
    }

    if (txtLastLine->toPlainText().isEmpty())
        txtLastLine->setPlainText(defaultLastParagraph());
}

void frmDlrInfo::ScanForNullTextBoxes()
{
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box->text().isEmpty())
            box->setText(QStringLiteral(" "));
    for (QPlainTextEdit* box : findChildren<QPlainTextEdit*>())
        if (box->toPlainText().isEmpty())
            box->setPlainText(QStringLiteral(" "));
}

void frmDlrInfo::showSaveError(int number, const QString& source, const QString& description)
{
    platform::msgBox(QStringLiteral("%1\n%2\n%3").arg(number).arg(source, description), platform::Buttons::Ok,
                     platform::Icon::Exclamation);
}

bool frmDlrInfo::SaveDlrInfo()
{
    ScanForNullTextBoxes();
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    auto alreadyUpdated = [this] {
        platform::msgBox("Record has already been updated.\nScreen will now refresh.", platform::Buttons::Ok,
                         platform::Icon::Exclamation);
        GetDlrInfo();
        return false;
    };
    try {
        // The row as this window read it must still be there.
        if (m_rowVersion.isEmpty()
            || db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {DLRDATA} WHERE {concur_ts} = ?"),
                          {m_rowVersion})
                       .toInt()
                   == 0)
            return alreadyUpdated();

        QStringList columns;
        QVariantList values;
        auto set = [&](const QString& column, const QVariant& value) {
            columns << column;
            values << value;
        };
        set(d::OPENING_TEXT, txtOpening->toPlainText());
        set(d::CLOSING_LINE, txtClosing->text());
        set(d::LAST_TEXT, txtLastLine->toPlainText());
        set(d::REP, txtRep->text());
        set(d::Title, txtRepTitle->text());
        double markUp = Xwdeclr::ParseAmount(txtMarkup->text());
        if (markUp < 0.5)
            markUp = 1;
        set(d::MARK_UP_FACTOR, markUp);
        set(d::DEALERSHIP_NAME, txtDealership->text());
        set(d::Address, txtAddress->text());
        set(d::CITY, txtCity->text());
        set(d::State, txtState->text());
        set(d::ZIP, txtZip->text());
        set(d::PHONE, txtPhone->text());
        set(d::FAX, txtFax->text());
        double zone1[4] = {};
        for (int i = 0; i < 4; ++i) {
            const double serv = requireNumber(txtServRate[i]);
            const double trvl = requireNumber(txtTrvlRate[i]);
            const double trans = requireNumber(txtTransRate[i]);
            const double pm = requireNumber(txtPMrate[i]);
            set(d::ServRate(i + 1), serv);
            set(d::TrvlRate(i + 1), trvl);
            set(d::TransRate(i + 1), trans);
            set(d::PMRate(i + 1), pm);
            if (i == 0) {
                zone1[0] = serv;
                zone1[1] = trvl;
                zone1[2] = trans;
            }
        }
        set(d::BasicPMTime, requireNumber(txtBasicTime));
        set(d::PlusPMTime, requireNumber(txtPlusTime));
        set(d::CompPMTime, requireNumber(txtCompTime));

        QStringList assignments;
        for (const QString& c : columns)
            assignments << db::quoteName(conn, c) + " = ?";
        values << m_id << m_rowVersion;
        // Key and version in one statement: a writer in between leaves no row to update.
        const int written = db::execAffected(conn,
                                             "UPDATE " + db::quoteName(conn, d::table) + " SET " + assignments.join(", ")
                                                 + db::sqlText(conn, " WHERE {ID} = ? AND {concur_ts} = ?"),
                                             values);
        if (written != 1)
            return alreadyUpdated();

        // The program prices with the new values only once they are stored.
        Xwdeclr::MarkUpFactor = markUp;
        Xwdeclr::ZoneLaborRate = zone1[0];
        Xwdeclr::ZoneTravelRate = zone1[1];
        Xwdeclr::ZoneTransportRate = zone1[2];
        const QVariant version = db::scalar(conn, db::sqlText(conn, "SELECT {concur_ts} FROM {DLRDATA} WHERE {ID} = ?"),
                                            {m_id});
        m_rowVersion = version.toByteArray();
        m_rowVersionText = modDBFunctionsBrindlow::RowVersionToHex(version);
        return true;
    } catch (const NotANumber& e) {
        showSaveError(13, platform::programTitle(), e.description);
    } catch (const db::DbError& e) {
        showSaveError(e.number(), QStringLiteral("Database"), e.description());
    }
    GetDlrInfo();
    return false;
}

void frmDlrInfo::cmdSave_Click()
{
    if (SaveDlrInfo())
        cmdExit_Click();
}

void frmDlrInfo::cmdExit_Click()
{
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->close();
    else
        close();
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
        txtResell->setText(XwFormat::number(100.0 * Xwdeclr::ParseAmount(text), QStringLiteral("###,###.00")));
    }
}

bool frmDlrInfo::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            cmdExit_Click();
            return true;
        }
        const int limit = watched->property(kTypingLimit).toInt();
        if (limit > 0 && !key->text().isEmpty() && key->text()[0].isPrint() && textLength(watched) >= limit)
            return true;
        break;
    }
    case QEvent::KeyRelease:
        if (watched == txtPhone || watched == txtFax)
            Xwdeclr::FormatPhoneBox(static_cast<QLineEdit*>(watched));
        break;
    case QEvent::FocusIn:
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
    return QWidget::eventFilter(watched, event);
}

void frmDlrInfo::mouseDoubleClickEvent(QMouseEvent*)
{
    XwSupprt::OfferScreenPrint(this);
}
