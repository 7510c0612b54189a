/*
 * Edits the cover-letter job descriptions held in the ServJobs table. The window reads every row
 * once into m_rows and asks for a two-character code. Next and Previous step through the rows,
 * copying the current one into the boxes. Save writes the title and description under the row
 * version read, rereads all rows and moves back to the saved code and sub code. m_shown links
 * these steps: each read sets it false, and only copying a row into the boxes sets it true, so
 * Save never writes boxes that hold no row of the current read.
 */
#include "frmDescEdit.h"

#include "JobDescriptionStore.h"
#include "TextBoxHabits.h"
#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/ServJobsTable.h"
#include "forms/DbErrorBox.h"
#include "platform/MessageBoxes.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace s = db::servjobs;

namespace {

// Makes a box for a code field: centred, at most size characters, and disabled, so codes are shown
// here but never typed. The job code box takes 2 characters, the sub code box 1.
QLineEdit* codeBox(QWidget* parent, const char* name, int size)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(size);
    box->setAlignment(Qt::AlignCenter);
    box->setEnabled(false);
    box->setMaximumWidth(60);
    return box;
}

} // namespace

frmDescEdit::frmDescEdit(QWidget* parent) : XwChildWindow("frmDescEdit", " Job Description Editor Form ", parent)
{
    auto* heading = new QLabel("Vi Doza Job Descriptions", this);
    heading->setObjectName("lblHeading");
    QFont f = heading->font();
    f.setPointSizeF(13.5);
    f.setBold(true);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    txtJobCode = codeBox(this, "txtJobCode", 2);
    txtSubCode = codeBox(this, "txtSubCode", 1);
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName("txtTitle");
    Xwdeclr::SelectTextOnEntry(txtTitle);
    txtDescrip = new QPlainTextEdit(this);
    txtDescrip->setObjectName("txtDescrip");
    txtDescrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescrip->setTabChangesFocus(true);
    // Typing stops at DescriptionSize (7850) characters.
    TextBoxHabits::limitTyping(txtDescrip, DescriptionSize);

    auto* top = new QVBoxLayout(this);
    top->addWidget(heading);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Job Code", this), 0, 0);
    g->addWidget(txtJobCode, 0, 1);
    g->addWidget(new QLabel("Sub Code", this), 0, 2);
    g->addWidget(txtSubCode, 0, 3);
    g->setColumnStretch(4, 1);
    g->addWidget(new QLabel("Job Title", this), 1, 0);
    g->addWidget(txtTitle, 1, 1, 1, 4);
    g->addWidget(new QLabel("Job Description", this), 2, 0, Qt::AlignTop);
    g->addWidget(txtDescrip, 2, 1, 1, 4);
    g->setRowStretch(2, 1);
    top->addLayout(g, 1);

    auto command = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        return a;
    };
    mnuFind = command("mnuFind", "&Find");
    mnuNext = command("mnuNext", "&Next");
    mnuPrevious = command("mnuPrevious", "&Previous");
    mnuSave = command("mnuSave", "&Save");
    mnuExit = command("mnuExit", "E&XIT");
    connect(mnuFind, &QAction::triggered, this, &frmDescEdit::mnuFind_Click);
    connect(mnuNext, &QAction::triggered, this, &frmDescEdit::mnuNext_Click);
    connect(mnuPrevious, &QAction::triggered, this, &frmDescEdit::mnuPrevious_Click);
    connect(mnuSave, &QAction::triggered, this, &frmDescEdit::SaveJobData);
    connect(mnuExit, &QAction::triggered, this, &frmDescEdit::closeWindow);

    watchBoxes();
}

frmDescEdit::~frmDescEdit() = default;

QList<QAction*> frmDescEdit::frameCommands() const
{
    return {mnuFind, mnuNext, mnuPrevious, mnuSave, mnuExit};
}

// Every read clears m_shown, so after Save's reread nothing can be saved until a row is shown
// again.
void frmDescEdit::readRows()
{
    m_rows = JobDescriptionStore::All(db::programConnection());
    m_shown = false;
}

void frmDescEdit::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, true);
    readRows();
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->show();
    show();
    // Asks for a code at once; cancelling leaves the boxes empty and Save idle.
    mnuFind_Click();
}

void frmDescEdit::LoadJobTextBoxes()
{
    // At eof nothing is copied and m_shown keeps its value.
    if (m_rows.eof())
        return;
    txtJobCode->setText(XwFormat::fieldText(m_rows.value(s::JobCode)));
    txtSubCode->setText(XwFormat::fieldText(m_rows.value(s::JobSubCode)));
    txtTitle->setText(XwFormat::fieldText(m_rows.value(s::jobtitle)));
    txtDescrip->setPlainText(XwFormat::fieldText(m_rows.value(s::JobDescription)));
    m_shown = true;
}

void frmDescEdit::mnuFind_Click()
{
    if (m_rows.isEmpty()) {
        platform::msgBox("Default cover letter job descriptions not found", platform::Buttons::Ok,
                         platform::Icon::Information, "No Records in ServJobs table");
        return;
    }
    const auto answer = platform::inputBox("Enter 2 digit code from the TORVAN Vu Rivav Ureze");
    // Only the first two characters count, upper-cased: "ab7" looks for "AB". A cancelled or empty
    // answer stops here.
    const QString code = answer.value_or(QString()).left(2).toUpper();
    if (code.isEmpty())
        return;
    // The first row with that code wins, compared without case. A code with no row leaves the
    // shown row and the boxes as they were, with no message.
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        if (m_rows.value(r, s::JobCode).toString().compare(code, Qt::CaseInsensitive) == 0) {
            m_rows.setPosition(r);
            LoadJobTextBoxes();
            return;
        }
    }
}

void frmDescEdit::mnuNext_Click()
{
    // Next refuses on the last row: with 12 rows, position 11 gives 12 >= 12 and the message.
    if (m_rows.position() + 1 >= m_rows.rowCount()) {
        platform::msgBox("Can't move past the End of File");
        return;
    }
    m_rows.moveNext();
    LoadJobTextBoxes();
}

void frmDescEdit::mnuPrevious_Click()
{
    if (m_rows.position() <= 0) {
        platform::msgBox("Can't move past Beginning of File");
        return;
    }
    m_rows.setPosition(m_rows.position() - 1);
    LoadJobTextBoxes();
}

void frmDescEdit::SaveJobData()
{
    // Until a row is shown the boxes hold nothing of any row: writing them would wipe the row
    // the record set happens to stand on.
    if (!m_shown || m_rows.eof())
        return;
    const QString code = txtJobCode->text();
    // A blank or non-numeric sub code saves as 0.
    const int subCode = txtSubCode->text().toInt();
    try {
        // Update compares the row version read with the one in the table; false means the row
        // changed elsewhere since it was read, and nothing was written.
        const bool written = JobDescriptionStore::Update(
            db::programConnection(),
            {m_rows.value(s::ServJobID), code, subCode, txtTitle->text(), txtDescrip->toPlainText()},
            m_rows.value(db::kConcurTs));
        if (written)
            platform::msgBox("Save Operation Successful");
        else
            forms::showConflict(forms::Guarded::JobDescriptions, forms::Write::Save);
        // Rereads whether or not the write happened, so after a conflict m_rows holds the other
        // workstation's text.
        readRows();
    } catch (const db::DbError& e) {
        platform::msgBox(forms::dbErrorText(e, forms::DbErrorForm::Labelled) + "\nSource:= frmDescEdit",
                         platform::Buttons::Ok, platform::Icon::None, "ERROR -- Saving Job Data ... ");
        return;
    }
    // The saved description again, as the database now holds it.
    int row = 0;
    // Finds the first row of the saved code, then scans on from there for the saved sub code
    // without stopping where that code's rows end. When no sub code matches, the first row of the
    // code stays chosen.
    while (row < m_rows.rowCount() && m_rows.value(row, s::JobCode).toString().compare(code, Qt::CaseInsensitive) != 0)
        ++row;
    for (int r = row; r < m_rows.rowCount(); ++r) {
        if (m_rows.value(r, s::JobSubCode).toInt() == subCode) {
            row = r;
            break;
        }
    }
    // A code not found at all leaves row at rowCount, which this clamps to the last row.
    m_rows.setPosition(std::min(row, m_rows.rowCount() - 1));
    LoadJobTextBoxes();
}
