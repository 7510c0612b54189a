/*
 * Builds tire lines for a service job by narrowing a choice through three lists: tire type, then
 * tire size for that type, then rim size for both. Each click hides its list behind a label
 * showing the value and fills the next list from TireStore. The rim choice fills the parts sheet
 * with matching tires, whose description codes are then replaced by the code descriptions cached
 * in m_codes. cmdAdd_Click adds the chosen sheet row to the job opened in Form_Load and updates
 * the tire count, and cmdExit_Click writes the two charge boxes back to that job and refreshes the
 * job window.
 */
#include "frmTireSel.h"

#include "LookupGrids.h"
#include "PartHandOff.h"
#include "PartsGrids.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "TireStore.h"
#include "forms/DbErrorBox.h"
#include "db/TireCodeTable.h"
#include "db/TireDataTable.h"
#include "forms/ListKeys.h"
#include "platform/InstallationSettings.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramStarter.h"
#include "platform/SheetView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <functional>

namespace t = db::tiredata;

namespace {

// Key for both m_codes and m_codesAsked: trailing blanks are stripped, then db::foldKey is
// applied, so stored codes and description words compare the same way.
QString codeKey(QString code)
{
    while (code.endsWith(' '))
        code.chop(1);
    return db::foldKey(code);
}

// Fills the list with the first field of what fetch reads; a database error is shown and leaves
// the list as it was.
void fillList(QListWidget* list, const std::function<db::RecordSet(const QSqlDatabase&)>& fetch)
{
    const auto rs = forms::readOrShowDbError([&] { return fetch(Xwdeclr::DbConnection()); });
    if (!rs)
        return;
    list->clear();
    for (int r = 0; r < rs->rowCount(); ++r)
        list->addItem(XwFormat::fieldText(rs->row(r).value(0)));
}

// The list's row becomes the chosen value: the list gives way to its label. False for no row.
bool choose(QListWidget* list, QLabel* label, int row)
{
    // Out-of-range rows choose nothing and leave the list shown.
    if (row < 0 || row >= list->count())
        return false;
    list->hide();
    label->setText(list->item(row)->text());
    label->show();
    return true;
}

// A list and, in its place once a value is chosen, the label that shows the value.
QVBoxLayout* chooser(QWidget* parent, const QString& caption, QListWidget* list, QLabel* label)
{
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(caption, parent));
    // The label follows the list in the same column, so when choose hides the list the value
    // appears under the caption.
    box->addWidget(list, 1);
    box->addWidget(label);
    box->addStretch();
    return box;
}

} // namespace

frmTireSel::frmTireSel(QWidget* parent)
    : XwChildWindow("frmTireSel", "  Tire Selection Form ", parent)
{
    auto makeList = [this](const char* name) {
        auto* l = new QListWidget(this);
        l->setObjectName(name);
        // Enter takes the current row as a click does: the keyboard's only way to choose a tire.
        forms::ListKeys::readOnly(l, forms::ListKeys::Enter::AsDoubleClick);
        return l;
    };
    lstType = makeList("lstType");
    lstTireSize = makeList("lstTireSize");
    lstRimSize = makeList("lstRimSize");
    lblType = LookupGrids::chosenValueLabel(this, "lblType");
    lblTireSize = LookupGrids::chosenValueLabel(this, "lblTireSize");
    lblRimSize = LookupGrids::chosenValueLabel(this, "lblRimSize");
    F1Book1 = LookupGrids::partsSheet(this);

    txtMounting = new QLineEdit(this);
    txtMounting->setObjectName("txtMounting");
    txtEnviron = new QLineEdit(this);
    txtEnviron->setObjectName("txtEnviron");
    Xwdeclr::SelectTextOnEntry(txtMounting);
    Xwdeclr::SelectTextOnEntry(txtEnviron);
    lblTireCount = new QLabel(this);
    lblTireCount->setObjectName("lblTireCount");
    lblAdded = LookupGrids::addedLabel(this);
    cmdAdd = namedButton("cmdAdd", "  &Add to Proposal");
    cmdRestart = namedButton("cmdRestart", "   New &Selection");
    cmdCalc = namedButton("cmdCalc", "&Windows Calculator");
    cmdExit = namedButton("cmdExit", "&Return");

    connect(lstType, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { lstType_Click(lstType->row(i)); });
    connect(lstTireSize, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { lstTireSize_Click(lstTireSize->row(i)); });
    connect(lstRimSize, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { lstRimSize_Click(lstRimSize->row(i)); });
    // The sheet's chosen row governs cmdAdd and lblAdded through LookupGrids.
    LookupGrids::watchChosenRow(F1Book1, cmdAdd, lblAdded);
    connect(cmdAdd, &QPushButton::clicked, this, &frmTireSel::cmdAdd_Click);
    connect(cmdRestart, &QPushButton::clicked, this, &frmTireSel::cmdRestart_Click);
    connect(cmdCalc, &QPushButton::clicked, this, &frmTireSel::cmdCalc_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTireSel::cmdExit_Click);

    auto* lists = new QHBoxLayout;
    lists->addLayout(chooser(this, "Tire Type", lstType, lblType));
    lists->addLayout(chooser(this, "Tire Size", lstTireSize, lblTireSize));
    lists->addLayout(chooser(this, "Rim Size", lstRimSize, lblRimSize));
    auto* charges = new QGridLayout;
    charges->addWidget(new QLabel("TOTAL Tire Labor Charges", this), 0, 0);
    charges->addWidget(txtMounting, 0, 1);
    charges->addWidget(new QLabel("TOTAL Environmental Charges", this), 1, 0);
    charges->addWidget(txtEnviron, 1, 1);
    charges->addWidget(lblTireCount, 0, 2);
    charges->addWidget(lblAdded, 1, 2);
    charges->setColumnStretch(3, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(lists, 1);
    main->addWidget(F1Book1, 2);
    main->addLayout(charges);
    main->addLayout(buttonRow({cmdAdd, cmdRestart, cmdCalc, cmdExit}));
    watchBoxes();
}

void frmTireSel::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    // Sheet headings and widths are set before any tires are loaded into it.
    LookupGrids::setUpPartsSheet(F1Book1, {"Part #", "Description", "List Price"}, {13, 43, 13}, 2);
    GetTireTypes();
    // The job must be opened before read, count or write are used; with no job readable both
    // charges show 0.00.
    m_job.open("Tire proposal");
    const ServiceJob* job = m_job.read();
    txtMounting->setText(XwFormat::number(job ? job->TireMount : 0, "#,##0.00"));
    txtEnviron->setText(XwFormat::number(job ? job->EnviroCharge : 0, "#,##0.00"));
    ShowTireCount();
}

void frmTireSel::GetTireTypes()
{
    fillList(lstType, [](const QSqlDatabase& conn) { return TireStore::types(conn); });
}

void frmTireSel::lstType_Click(int row)
{
    if (choose(lstType, lblType, row))
        fillList(lstTireSize, [this](const QSqlDatabase& conn) { return TireStore::sizes(conn, lblType->text()); });
}

void frmTireSel::lstTireSize_Click(int row)
{
    if (!choose(lstTireSize, lblTireSize, row))
        return;
    fillList(lstRimSize, [this](const QSqlDatabase& conn) {
        return TireStore::rims(conn, lblType->text(), lblTireSize->text());
    });
}

void frmTireSel::lstRimSize_Click(int row)
{
    if (!choose(lstRimSize, lblRimSize, row))
        return;
    // The sheet appears once all three values are chosen.
    F1Book1->show();
    GetRemainingTireSpecs();
}

void frmTireSel::GetRemainingTireSpecs()
{
    // fillPartsSheet supplies the listPrices flag: the tire query reads the CL column when it is
    // true and DN otherwise. Descriptions are expanded only when rows were found.
    const bool found = LookupGrids::fillPartsSheet(F1Book1, cmdAdd, 3, [&](const QSqlDatabase& conn, bool listPrices) {
        return TireStore::tires(conn, lblType->text(), lblTireSize->text(), lblRimSize->text(), listPrices ? t::CL : t::DN);
    });
    if (found)
        LookupTireDescriptions();
}

void frmTireSel::LookupTireDescriptions()
{
    platform::Sheet& grid = F1Book1->sheet();
    // Sheet rows are counted from 1, and column 2 holds the description.
    QStringList descriptions;
    for (int row = 1; row <= grid.rowCount(); ++row)
        descriptions << grid.text(row, 2);
    // Codes for every description are fetched in one query first, so the per-row lookups below
    // find them cached.
    ReadTireCodes(descriptions);
    {
        platform::Sheet::Batch batch(grid);
        for (int row = 1; row <= grid.rowCount(); ++row)
            grid.setText(row, 2, LookupTireCodes(grid.text(row, 2)));
    }
    F1Book1->setFocus();
    F1Book1->setActiveCell(1, 1);
}

// Only words not asked before go to the database. m_codesAsked records words even when no code
// came back, so misses are not queried again. After a database error nothing is marked as asked,
// and the words are tried again on the next call.
void frmTireSel::ReadTireCodes(const QStringList& descriptions)
{
    QStringList words;
    for (const QString& d : descriptions)
        for (const QString& w : TireStore::codeWords(d))
            if (!m_codesAsked.contains(codeKey(w)))
                words << w;
    if (words.isEmpty())
        return;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet rs = TireStore::codes(conn, words);
        // The first row of a code counts, as a search from the first row finds it.
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString key = codeKey(rs.value(r, db::tirecode::Code).toString());
            if (!m_codes.contains(key))
                m_codes.insert(key, rs.value(r, db::tirecode::Desc).toString());
        }
        for (const QString& w : words)
            m_codesAsked.insert(codeKey(w));
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

// For example, with codes A and B known and C unknown, "A B C D" gives A's and B's descriptions:
// the loop stops at C, and the rest, "C D", is not found as one code. The result ends in a blank
// and is empty when the first word is no code.
QString frmTireSel::LookupTireCodes(const QString& description)
{
    // Makes sure this description's own words are cached even when ReadTireCodes has not run for
    // them.
    ReadTireCodes({description});
    QString rest = description.trimmed();
    QString result;
    // Code words from the front, up to the first word that is no code.
    for (qsizetype blank = rest.indexOf(' '); blank >= 0; blank = rest.indexOf(' ')) {
        const auto found = m_codes.constFind(codeKey(rest.left(blank)));
        if (found == m_codes.constEnd())
            break;
        result += *found + ' ';
        rest = rest.mid(blank + 1).trimmed();
    }
    // What remains is looked up as one code.
    const auto found = m_codes.constFind(codeKey(rest));
    if (found != m_codes.constEnd())
        result += *found + ' ';
    return result;
}

void frmTireSel::ShowTireCount()
{
    lblTireCount->setText("Tire Count = " + QString::number(m_job.count()));
}

void frmTireSel::cmdAdd_Click()
{
    // write yields null when the job cannot be written, and then nothing is added.
    ServiceJob* job = m_job.write();
    if (!job
        || !LookupGrids::addChosenPair(*job, F1Book1, cmdAdd, lblTireSize->text().trimmed() + " x " + lblRimSize->text().trimmed() + " Tire", 3))
        return;
    // The added label and the count change only after a successful add.
    lblAdded->show();
    ShowTireCount();
}

// The type list is shown again with its entries kept, and the size and rim lists are emptied, so
// the choice starts over from the type.
void frmTireSel::cmdRestart_Click()
{
    lstType->show();
    lstTireSize->clear();
    lstTireSize->show();
    lstRimSize->clear();
    lstRimSize->show();
    lblType->hide();
    lblTireSize->hide();
    lblRimSize->hide();
    F1Book1->hide();
    cmdAdd->setEnabled(false);
    lblAdded->hide();
}

// An installation setting wins; otherwise the first of a fixed list of desktop calculators found
// on the path is used, and the result is empty when none is found.
QString frmTireSel::CalculatorProgram()
{
    const QString configured = platform::installation().value("programs", "calculator").trimmed();
    if (!configured.isEmpty())
        return configured;
    for (const char* name : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void frmTireSel::cmdCalc_Click()
{
    // The setting may carry arguments, so it is split like a command line; a bare program name is
    // looked up on the path, and one containing a slash is used as given.
    QStringList command = QProcess::splitCommand(CalculatorProgram());
    if (!command.isEmpty() && !command[0].contains('/')) {
        const QString found = QStandardPaths::findExecutable(command[0]);
        if (!found.isEmpty())
            command[0] = found;
    }
    if (!command.isEmpty()) {
        const QString program = command.takeFirst();
        // Success ends here; an empty command or a failed start both reach the error box.
        if (platform::programStarter().startPath(program, command))
            return;
    }
    platform::msgBox("Windows Calculator was not found on this machine.  Please call the application from your program's menu.",
                     platform::Buttons::Ok, platform::Icon::Critical, "Calculator Not Found Error");
}

void frmTireSel::cmdExit_Click()
{
    // Exit writes back through the job; when it cannot be written the window stays open.
    ServiceJob* job = m_job.write();
    if (!job)
        return;
    // The charge boxes are parsed as amounts and replace the values loaded in Form_Load.
    job->TireMount = Xwdeclr::ParseAmount(txtMounting->text());
    job->EnviroCharge = Xwdeclr::ParseAmount(txtEnviron->text());
    // The tire job's labour is its tire charge.
    if (CustomJobReceiver* window = m_job.window()) {
        // With no job window attached, the charges are still stored and the window closes.
        window->DisableLaborEntries();
        window->ReloadCustPartsData();
    }
    closeWindow();
}
