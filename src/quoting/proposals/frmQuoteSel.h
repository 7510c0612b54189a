#pragma once
#include "XwChildWindow.h"
#include "db/RecordSet.h"
#include "forms/WindowControls.h"
#include "frmXwMDI.h"
#include "links/QuoteSelLink.h"

#include <QByteArray>
#include <QList>
#include <QVector>
#include <memory>

class QAction;
class QMenu;
namespace db {
template <class Rows>
class ReadAside;
}
namespace Xwdeclr {
struct QuotesGridLook;
}

// The saved proposals by status: recall one into the review, record its status, delete it with
// its lines, or print it again with a stamp across its pages.
class frmQuoteSel : public XwChildWindow, public XwMenuOwner, public QuoteSelLink
{
    Q_OBJECT
public:
    explicit frmQuoteSel(QWidget* parent = nullptr);
    ~frmQuoteSel() override;

    // The rows a view reads before the list shows; a longer view's rows are read beside the
    // window and shown whole when they are in, the count shown at once.
    static int firstRows;

    // Controls
    QTableView* grdQuotes = nullptr;
    QLabel* lblCount = nullptr;
    QListWidget* lstStatus = nullptr;
    QPushButton* cmdRecall = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdStatus = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdExit = nullptr;
    QFrame* picBkgdText = nullptr;
    QList<QToolButton*> imgBkgd; // the five stamps: none, duplicate, approved, parts order, shop order
    QList<QPushButton*> lblBkgd; // their captions
    QMenu* mnuView = nullptr;
    QMenu* mnuSort = nullptr;
    // Entries 0, 2, ... 24: the views by status code 0 to 10, 32 and all; the odd ones separate.
    QList<QAction*> mnuProp;
    QAction* mnuNewest = nullptr;
    QAction* mnuOldest = nullptr;

    QList<QMenu*> frameMenus() const override { return {mnuView, mnuSort}; }
    QString sortOrder() const { return m_sortOrder; }
    QByteArray selectedRowVersion() const { return m_rowVersion; }
    // The rows shown, as read (the empty row of an emptied grid is a row of nulls).
    const QVector<QVariantList>& rows() const { return m_rows; }
    // The status code a view entry shows (12 views; 12 is all).
    static int viewStatus(int view);

    // QuoteSelLink
    void ShowExpiredProposals() override;
    void setRequestedQuote(const QString& number) override;

public:
    void Form_Load() override;

public slots:
    void Form_Activate();
    int ShowAllQuotes();
    void LoadStatusCodes();
    bool DeleteQuoteNumber(const QString& key);
    void RemoveGridLine();
    void ClearQuoteGrid();
    void ReclickViewSelection();
    // Waits for the rows of a view being read and shows them (nothing when none are read).
    void showWholeList();
    void EnableFunctions();
    void DisableFunctions();

    void mnuProp_Click(int index);
    void mnuNewest_Click();
    void mnuOldest_Click();
    void grdQuotes_Click(int row);
    void cmdRecall_Click();
    void cmdPrint_Click();
    void cmdStatus_Click();
    void cmdDelete_Click();
    void cmdExit_Click();
    void lstStatus_Click();
    void lstStatus_DblClick();
    void imgBkgd_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows(const QVector<QVariantList>& rows, const Xwdeclr::QuotesGridLook* look = nullptr);
    void readAside(const QString& sql, const QVariantList& params);
    void showCount();
    void readView(int status);
    void reloadAfterConflict();
    void setFrameCaption(const QString& caption);
    void overGrid(QWidget* w);
    QString m_requested;
    QVector<QVariantList> m_rows;
    QByteArray m_rowVersion;
    QString m_sortOrder = QStringLiteral("DESC");
    QString m_viewCaption;
    int m_selectedRow = -1;
    bool m_expired = false;
    // The view chosen at the load is read when the window first shows, unless another was chosen
    // meanwhile: its rows would only be replaced.
    bool m_loadView = false;
    struct WholeList;
    std::unique_ptr<db::ReadAside<WholeList>> m_aside;
};
