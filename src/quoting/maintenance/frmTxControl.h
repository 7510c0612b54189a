#pragma once
#include "XwSupprtAgreements.h"
#include "XwWindows.h"
#include "forms/WindowControls.h"
#include "links/TxControlLink.h"

#include <QMainWindow>

class QAction;
class QStatusBar;
class QTextCharFormat;
class QToolBar;
class TxRuler;

// The agreement editor: a word processor of its own beside the frame, with a button bar, a
// ruler and a status bar, in which the budget's agreements are built, edited, saved, loaded and
// printed.
class frmTxControl : public QMainWindow, public XwWindows::Loadable, public TxControlLink
{
    Q_OBJECT
public:
    explicit frmTxControl(QWidget* parent = nullptr);

    QTextEdit* TXTextControl1 = nullptr;
    QToolBar* TXButtonBar1 = nullptr;
    TxRuler* TXRuler1 = nullptr;
    QStatusBar* TXStatusBar1 = nullptr;
    QFontComboBox* cboFont = nullptr;
    QComboBox* cboSize = nullptr;
    QAction* cmdBold = nullptr;
    QAction* cmdItalic = nullptr;
    QAction* cmdUnderline = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblLine = nullptr;
    QLabel* lblColumn = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuCharacter = nullptr;
    QAction* mnuParagraph = nullptr;

    void LoadPMBudgetAgreement() override;
    void LoadPMAgreement() override;

    // The name "&Save..." gives a document without asking: the nine characters after
    // "Proposal #" and a blank, when they make a plain file name; else empty.
    static QString ProposalFileName(const QString& text);
    // Pages of the text as printed.
    int pageCount() const;

public:
    void Form_Load() override;

public slots:
    void mnuLoad_Click();
    void mnuSave_Click();
    void mnuPrint_Click();
    void mnuCharacter_Click();
    void mnuParagraph_Click();
    void UpdateStatus();
    // Closes the editor, asking first when its text was changed and not saved.
    void escapePressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // True when nothing is unsaved or the clerk lets it go.
    bool mayLeave();
    static bool sameFile(const QString& a, const QString& b);
    void buildButtonBar();
    void showCharFormat(const QTextCharFormat& format);
    void loadAgreement(const QString& caption, const QString& picture, const QString& text,
                       const XwSupprt::AgreementTable& table);

    bool m_alignPending = false;
    // The file the text was loaded from or last saved to; empty for a new agreement.
    QString m_documentPath;
};
