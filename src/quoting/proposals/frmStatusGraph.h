#pragma once
#include "XwChildWindow.h"
#include "forms/WindowControls.h"
#include "frmXwMDI.h"
#include "links/StatusGraphLink.h"

#include <QList>
#include <QStringList>

class QAction;
class QMenu;
class StatusChart;
namespace forms {
class RecordSetModel;
}

// The saved proposals summed per status: how many there are and what their parts, labour, travel
// and transport come to, as a table and as bar graphs (counts; open and authorized; favourable
// losses; losses to competitors). The figures are read once, when the window opens.
class frmStatusGraph : public XwChildWindow, public XwMenuOwner, public StatusGraphLink
{
    Q_OBJECT
public:
    explicit frmStatusGraph(QWidget* parent = nullptr);

    // Controls
    QTableView* grdStatus = nullptr;
    // The chart (drawn by the charts module, loaded when the first window opens), or the reason
    // why the module cannot be loaded.
    QWidget* grfProposals = nullptr;
    QPushButton* cmdData = nullptr;
    QPushButton* cmdExit = nullptr;
    QToolButton* imgPrint = nullptr;
    QMenu* mnuDisplay = nullptr;
    // "&Proposal Counts", "&Open / Authorized Proposals", "&Favorable Losses", "&Competitor Losses"
    QList<QAction*> mnuGraph;

    // Rows of the table: one per status code 0 to 10 and 32.
    static constexpr int StatusRows = 12;

    // Status rows read, 1 when the status table is empty; set when the count graph is drawn.
    int GridRows = 0;
    int gridRows() const override { return GridRows; }
    QList<QMenu*> frameMenus() const override { return {mnuDisplay}; }
    // The value-axis pattern of the graph shown ("##0", "$##,##0", "$##.00").
    QString valueFormat() const { return m_valueFormat; }

public:
    void Form_Load() override;

public slots:
    // Reads the status names and, when there are any, sets up and fills the table.
    void GetDataValues();
    void SetupStatusGrid();
    void LoadStatusGrid();
    void GraphProposalCounts();
    void mnuGraph_Click(int index);
    void cmdData_Click();
    void cmdExit_Click();
    void imgPrint_Click();
    void grdStatus_Click(int row);

private:
    struct DataSet
    {
        QString legend;
        int tableRow = 0; // 0 to 11
    };
    void showAmountGraph(const QString& title, const QList<DataSet>& sets);
    void showTable(bool table);
    void tick(int index);
    double tableAmount(int row, int column) const;

    StatusChart* m_chart = nullptr; // the view itself, a child of the window; null without the module
    QStringList m_names;
    QString m_valueFormat;
    forms::RecordSetModel* m_table = nullptr;
};
