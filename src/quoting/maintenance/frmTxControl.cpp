/*
 * A text editor window for agreements and cover letters, built on a QTextEdit that wraps at the
 * printed page's text width so lines break on screen where they break on paper.
 * LoadPMBudgetAgreement and LoadPMAgreement fetch an agreement's text and table, and loadAgreement
 * lays out the picture, text, tab stops and table, marks the document unchanged and shows the
 * window. The format bar and the Character and Paragraph dialogs merge formats into the text, and
 * UpdateStatus keeps page, paragraph and column current. Saving files the document under its
 * proposal number in the letters folder, and Esc and the close box both pass through mayLeave.
 */
#include "frmTxControl.h"

#include "TxCharacterDialog.h"
#include "TxDocument.h"
#include "TxParagraphDialog.h"
#include "TxRuler.h"
#include "WaitCursor.h"
#include "WindowHabits.h"
#include "XwSupprt.h"
#include "XwSupprtAgreements.h"
#include "XwWindows.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {

// The page's text area on screen, at 96 dots per inch: what prints inside the margins.
constexpr double ScreenPixelsPerTwip = 96.0 / 1440.0;
// 1440 twips make an inch, so 11520 and 15120 twips are 8 and 10.5 inches; less a margin on each
// side they give the text area, and times ScreenPixelsPerTwip its size in screen pixels, 1440
// twips becoming 96 pixels.
constexpr double TextWidthTwips = 11520 - 2 * TxDocument::MarginTwips;
constexpr double TextHeightTwips = 15120 - 2 * TxDocument::MarginTwips;
// Used by both the load and the save dialog.
const QString DocumentFilter = QStringLiteral("Xwplus (*.Xw)|*.Xw");

} // namespace

frmTxControl::frmTxControl(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName("frmTxControl");
    setWindowTitle("XwPlus Editor");
    TXTextControl1 = new QTextEdit(this);
    TXTextControl1->setObjectName("TXTextControl1");
    // Wrapping at a fixed pixel width instead of the widget's width keeps line breaks the same at
    // any window size.
    TXTextControl1->setLineWrapMode(QTextEdit::FixedPixelWidth);
    TXTextControl1->setLineWrapColumnOrWidth(int(TextWidthTwips * ScreenPixelsPerTwip));
    TXTextControl1->document()->setDefaultFont(QFont("Arial", 10));
    // Tab types a tab character instead of moving focus, which the tab stops and decimal tabs
    // need.
    TXTextControl1->setTabChangesFocus(false);
    TXRuler1 = new TxRuler(TXTextControl1, this);
    TXStatusBar1 = new QStatusBar(this);
    TXStatusBar1->setObjectName("TXStatusBar1");
    lblPage = new QLabel(this);
    lblLine = new QLabel(this);
    lblColumn = new QLabel(this);
    for (QLabel* l : {lblPage, lblLine, lblColumn})
        TXStatusBar1->addWidget(l);
    setStatusBar(TXStatusBar1);
    buildButtonBar();

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TXRuler1);
    layout->addWidget(TXTextControl1, 1);
    setCentralWidget(centre);

    QMenu* file = menuBar()->addMenu("&File");
    mnuLoad = file->addAction("&Load...", this, &frmTxControl::mnuLoad_Click);
    mnuSave = file->addAction("&Save...", this, &frmTxControl::mnuSave_Click);
    mnuPrint = file->addAction("&Print...", this, &frmTxControl::mnuPrint_Click);
    QMenu* edit = menuBar()->addMenu("&Edit");
    mnuCut = edit->addAction("Cu&t", TXTextControl1, &QTextEdit::cut);
    mnuCopy = edit->addAction("&Copy", TXTextControl1, &QTextEdit::copy);
    mnuPaste = edit->addAction("&Paste", TXTextControl1, &QTextEdit::paste);
    QMenu* format = menuBar()->addMenu("F&ormat");
    mnuCharacter = format->addAction("Character...", this, &frmTxControl::mnuCharacter_Click);
    mnuParagraph = format->addAction("Paragraph...", this, &frmTxControl::mnuParagraph_Click);
    // Gives each menu action its member's name; both arrays must keep the same order and hold the
    // eight entries the loop counts.
    const char* names[] = {"mnuLoad", "mnuSave", "mnuPrint", "mnuCut", "mnuCopy", "mnuPaste", "mnuCharacter", "mnuParagraph"};
    QAction* actions[] = {mnuLoad, mnuSave, mnuPrint, mnuCut, mnuCopy, mnuPaste, mnuCharacter, mnuParagraph};
    for (int i = 0; i < 8; ++i)
        actions[i]->setObjectName(names[i]);
    mnuCut->setShortcut(QKeySequence::Cut);
    mnuCopy->setShortcut(QKeySequence::Copy);
    mnuPaste->setShortcut(QKeySequence::Paste);

    // The page count can change without the cursor moving, so a change of the document's laid-out
    // size also refreshes the status.
    connect(TXTextControl1, &QTextEdit::cursorPositionChanged, this, &frmTxControl::UpdateStatus);
    connect(TXTextControl1, &QTextEdit::currentCharFormatChanged, this, &frmTxControl::showCharFormat);
    connect(TXTextControl1->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &frmTxControl::UpdateStatus);
    // Text at a decimal stop keeps its point there while it is edited; once the edit is done.
    connect(TXTextControl1->document(), &QTextDocument::contentsChanged, this, [this] {
        // Any number of change signals within one edit schedule a single alignment pass, run once
        // control returns to the event loop.
        if (m_alignPending)
            return;
        m_alignPending = true;
        QTimer::singleShot(0, this, [this] {
            // The flag is cleared before aligning, so changes made by the alignment itself
            // schedule one further pass instead of being dropped.
            m_alignPending = false;
            TxDocument::AlignDecimalTabs(*TXTextControl1->document());
        });
    });
    // Width is the text width plus 80 pixels; the height starts at 700.
    resize(int(TextWidthTwips * ScreenPixelsPerTwip) + 80, 700);
    // Esc in the text or on the bars backs out, as in the program's other windows; the menu bar
    // keeps its own Esc, which leaves the menus.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenuBar*>(w))
            w->installEventFilter(this);
}

void frmTxControl::buildButtonBar()
{
    TXButtonBar1 = addToolBar("Format");
    TXButtonBar1->setObjectName("TXButtonBar1");
    TXButtonBar1->setMovable(false);
    cboFont = new QFontComboBox(TXButtonBar1);
    cboFont->setObjectName("cboFont");
    cboSize = new QComboBox(TXButtonBar1);
    cboSize->setObjectName("cboSize");
    // Typed sizes arrive through textActivated just as picked ones do.
    cboSize->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36})
        cboSize->addItem(QString::number(size));
    TXButtonBar1->addWidget(cboFont);
    TXButtonBar1->addWidget(cboSize);
    connect(cboFont, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        TXTextControl1->mergeCurrentCharFormat(f);
    });
    connect(cboSize, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const double size = text.toDouble(&ok);
        // Text that is not a number, or a size of zero or less such as "0" or "-2", is dropped and
        // the format left as it was.
        if (!ok || size <= 0)
            return;
        QTextCharFormat f;
        f.setFontPointSize(size);
        TXTextControl1->mergeCurrentCharFormat(f);
    });
    TXButtonBar1->addSeparator();
    // Makes a checkable button whose click fills an empty format through apply and merges it into
    // the current character format, which covers the selection when there is one.
    auto toggle = [this](const char* name, const QString& caption, auto apply) {
        QAction* a = TXButtonBar1->addAction(caption);
        a->setObjectName(name);
        a->setCheckable(true);
        QFont f = a->font();
        // The caption sets the button's own look: "B" bold, "I" italic, any other caption
        // underlined.
        if (caption == "B")
            f.setBold(true);
        else if (caption == "I")
            f.setItalic(true);
        else
            f.setUnderline(true);
        a->setFont(f);
        connect(a, &QAction::triggered, this, [this, apply](bool on) {
            QTextCharFormat format;
            apply(format, on);
            TXTextControl1->mergeCurrentCharFormat(format);
        });
        return a;
    };
    cmdBold = toggle("cmdBold", "B", [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    cmdItalic = toggle("cmdItalic", "I", [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
    cmdUnderline = toggle("cmdUnderline", "U", [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
    TXButtonBar1->addSeparator();
    // In one action group the four alignment buttons are exclusive.
    auto* alignments = new QActionGroup(this);
    const std::pair<const char*, Qt::Alignment> aligns[] = {
        {"Left", Qt::AlignLeft}, {"Centre", Qt::AlignHCenter}, {"Right", Qt::AlignRight}, {"Justify", Qt::AlignJustify}};
    for (const auto& [caption, alignment] : aligns) {
        QAction* a = TXButtonBar1->addAction(caption);
        a->setObjectName(QStringLiteral("cmdAlign") + caption);
        a->setCheckable(true);
        alignments->addAction(a);
        // A plain copy for the lambdas to capture, as structured bindings cannot be captured
        // before C++20.
        const Qt::Alignment align = alignment;
        connect(a, &QAction::triggered, this, [this, align] { TXTextControl1->setAlignment(align); });
        // Each button follows the paragraph under the cursor, checked when that paragraph's
        // alignment holds its flag.
        connect(TXTextControl1, &QTextEdit::cursorPositionChanged, a,
                [this, a, align] { a->setChecked(TXTextControl1->alignment() & align); });
    }
}

void frmTxControl::showCharFormat(const QTextCharFormat& format)
{
    // Without the blocker, setting the font would emit currentFontChanged and merge the font back
    // into the text; the size box and buttons need none, as these setters fire neither
    // textActivated nor triggered.
    const QSignalBlocker fonts(cboFont);
    cboFont->setCurrentFont(format.font());
    cboSize->setCurrentText(QString::number(format.font().pointSizeF()));
    cmdBold->setChecked(format.font().bold());
    cmdItalic->setChecked(format.font().italic());
    cmdUnderline->setChecked(format.font().underline());
}

void frmTxControl::Form_Load()
{
    TXRuler1->refresh();
    UpdateStatus();
}

// Pages as printed: a copy is paged at the text area's size with no margin, leaving the editor's
// own document unpaged.
int frmTxControl::pageCount() const
{
    std::unique_ptr<QTextDocument> copy(TXTextControl1->document()->clone());
    copy->setDocumentMargin(0);
    copy->setPageSize(QSizeF(TextWidthTwips * ScreenPixelsPerTwip, TextHeightTwips * ScreenPixelsPerTwip));
    return copy->pageCount();
}

void frmTxControl::UpdateStatus()
{
    const QTextCursor cursor = TXTextControl1->textCursor();
    const double pageHeight = TextHeightTwips * ScreenPixelsPerTwip;
    const QTextLayout* layout = cursor.block().layout();
    double y = 0;
    if (layout) {
        const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
        // Top of the cursor's line measured from the start of the text: the paragraph's position
        // plus the line's offset in it, less the margin the editor adds above.
        y = layout->position().y() + (line.isValid() ? line.y() : 0) - TXTextControl1->document()->documentMargin();
    }
    const int pages = std::max(1, pageCount());
    // Whole pages above the cursor plus one, capped at the page count: with a 900-pixel page a
    // line at y = 1350 gives int(1.5) + 1, page 2; a negative y counts as 0.
    const int page = std::min(pages, int(std::max(0.0, y) / pageHeight) + 1);
    lblPage->setText(QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    // "Line" counts paragraphs, not wrapped lines; the column is the character within the
    // paragraph, both from 1.
    lblLine->setText(QStringLiteral("Line %1").arg(cursor.blockNumber() + 1));
    lblColumn->setText(QStringLiteral("Column %1").arg(cursor.positionInBlock() + 1));
}

// Replaces the editor's whole content with one agreement and shows the window;
// LoadPMBudgetAgreement and LoadPMAgreement call it.
void frmTxControl::loadAgreement(const QString& caption, const QString& picture, const QString& text,
                                 const XwSupprt::AgreementTable& table)
{
    setWindowTitle(caption);
    QTextDocument* doc = TXTextControl1->document();
    doc->clear();
    QTextCursor cursor(doc);
    // The picture comes first, on the first of the empty lines above the address.
    const QImage image(":/pictures/" + picture);
    // A picture missing from the resources leaves the document with text only.
    if (!image.isNull()) {
        doc->addResource(QTextDocument::ImageResource, QUrl(picture), image);
        QTextImageFormat f;
        f.setName(picture);
        // The picture fills the text width and keeps its proportions: one of 1200 by 300 pixels
        // becomes the full width and a quarter of it high.
        const double width = TextWidthTwips * ScreenPixelsPerTwip;
        f.setWidth(width);
        f.setHeight(width * image.height() / image.width());
        cursor.insertImage(f);
    }
    QString plain = text;
    // With "\n" alone, insertText starts a new paragraph at each line end and no carriage return
    // stays in the text.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cursor.insertText(plain);
    TxDocument::SetTabStops(*doc, TxDocument::AgreementTabStops());
    TxDocument::SetAgreementTable(*doc, table.title, table.first, table.count);
    // A freshly loaded agreement counts as unchanged, so leaving asks nothing; clearing the path
    // makes the next save treat it as a new file and ask before replacing one.
    doc->setModified(false);
    m_documentPath.clear();
    TXTextControl1->moveCursor(QTextCursor::Start);
    TXRuler1->refresh();
    UpdateStatus();
    XwWindows::show(XwWindows::Window::frmTxControl);
}

void frmTxControl::LoadPMBudgetAgreement()
{
    WaitCursor wait;
    try {
        XwSupprt::AgreementTable table;
        const QString text = XwSupprt::BudgetAgreementText(&table);
        loadAgreement(" Budget PM Editor", "Torvan Balanced Budget.png", text, table);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmTxControl::LoadPMAgreement()
{
    WaitCursor wait;
    try {
        XwSupprt::AgreementTable table;
        const QString text = XwSupprt::StandardAgreementText(&table);
        loadAgreement(" PM Agreement Editor ", "Torvan Agreement.png", text, table);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

QString frmTxControl::ProposalFileName(const QString& text)
{
    // An empty result sends mnuSave_Click to the save dialog.
    const int at = text.indexOf(QLatin1String("Proposal #"));
    if (at < 0)
        return {};
    // "Proposal #" has 10 characters, so the name starts one further on, past the blank, and is at
    // most 9 long: "Proposal # 4711" followed by five blanks gives "4711" and five blanks, trimmed
    // to "4711".
    QString name = text.mid(at + 11, 9);
    // Only blanks are trimmed; a line end caught in the nine characters is a control character and
    // rejects the name below.
    while (name.endsWith(' '))
        name.chop(1);
    while (name.startsWith(' '))
        name.remove(0, 1);
    // A name that is no file name or would reach outside the letters folder gives an empty result.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/'))
        return {};
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            return {};
    return name;
}

void frmTxControl::mnuSave_Click()
{
    const QString folder = XwSupprt::LettersFolder();
    QDir().mkpath(folder);
    QString name = ProposalFileName(TXTextControl1->toPlainText());
    QString path = folder + '/' + name + ".Xw";
    // Every budget agreement carries the same number: another customer's file of that name is
    // not replaced unasked.
    if (!name.isEmpty() && QFileInfo::exists(path) && !sameFile(path, m_documentPath)
        && platform::msgBox('"' + name + ".Xw\" already exists in the letters folder. Replace it?",
                            platform::Buttons::YesNo, platform::Icon::Question, {}, 1)
               != platform::Answer::Yes)
        name.clear();
    if (name.isEmpty()) {
        path = platform::fileDialogs().saveFile("Save", folder + '/', DocumentFilter);
        if (path.isEmpty())
            return;
        // The chosen name gets ".Xw" unless its suffix already is that in any case:
        // "budget.letter" becomes "budget.letter.Xw".
        if (QFileInfo(path).suffix().compare("Xw", Qt::CaseInsensitive) != 0)
            path += ".Xw";
        name = QFileInfo(path).completeBaseName();
    }
    QString error;
    if (!TxDocument::Save(*TXTextControl1->document(), path, &error)) {
        platform::msgBox(error, platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    // Remembering the path lets the next save of the same proposal replace its file without
    // asking.
    m_documentPath = path;
    TXTextControl1->document()->setModified(false);
    platform::msgBox("CoverLetter Saved Successfully as " + name + ".Xw");
}

bool frmTxControl::sameFile(const QString& a, const QString& b)
{
    // canonicalFilePath resolves links and "." or ".." parts; an empty path never matches.
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

bool frmTxControl::mayLeave()
{
    // An unchanged document leaves without asking.
    return !TXTextControl1->document()->isModified()
        || platform::msgBox("Exit without saving changes?", platform::Buttons::YesNo, platform::Icon::Information,
                            "Discard Data", 1)
               == platform::Answer::Yes;
}

void frmTxControl::escapePressed()
{
    if (mayLeave())
        XwWindows::unload(XwWindows::Window::frmTxControl);
}

bool frmTxControl::eventFilter(QObject* watched, QEvent* event)
{
    // Keys that windowhabits::backsOut takes are consumed here, so the watched widget never sees
    // them.
    if (windowhabits::backsOut(watched, event)) {
        escapePressed();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmTxControl::closeEvent(QCloseEvent* event)
{
    // The window manager's close asks as Esc does; the program's own unload has asked already.
    if (event->spontaneous() && !mayLeave()) {
        // The ignored event keeps the window open with its text.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void frmTxControl::mnuLoad_Click()
{
    const QString path = platform::fileDialogs().openFile("Open", XwSupprt::LettersFolder(), DocumentFilter);
    // A cancelled dialog or a path that is not a regular file does nothing.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // After a failed load the path, cursor, ruler and status are not updated.
    if (!TxDocument::Load(*TXTextControl1->document(), path))
        return;
    m_documentPath = path;
    TXTextControl1->moveCursor(QTextCursor::Start);
    TXRuler1->refresh();
    UpdateStatus();
}

void frmTxControl::mnuPrint_Click()
{
    WaitCursor wait;
    platform::PageCanvas& printer = platform::printer();
    // A message shows only when printing fails with an error text; a failure without text passes
    // silently.
    if (!TxDocument::Print(*TXTextControl1->document(), printer) && !printer.errorString().isEmpty())
        platform::msgBox(printer.errorString(), platform::Buttons::Ok, platform::Icon::Critical);
}

void frmTxControl::mnuCharacter_Click()
{
    TxCharacterDialog dialog(TXTextControl1->currentCharFormat(), this);
    // The dialog starts from the current character format; its format is merged only when
    // accepted.
    if (XwWindows::runModal(dialog) == QDialog::Accepted)
        TXTextControl1->mergeCurrentCharFormat(dialog.format());
}

void frmTxControl::mnuParagraph_Click()
{
    // textCursor returns a copy, but it edits the same document, so the paragraph format reaches
    // the paragraphs under the cursor or selection.
    TxParagraphDialog dialog(TXTextControl1->textCursor().blockFormat(), this);
    if (XwWindows::runModal(dialog) == QDialog::Accepted)
        TXTextControl1->textCursor().mergeBlockFormat(dialog.format());
}
