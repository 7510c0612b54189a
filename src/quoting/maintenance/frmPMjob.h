#pragma once
#include "PartHandOff.h"
#include "XwChildWindow.h"
#include "db/RecordSet.h"
#include "forms/WindowControls.h"
#include "links/PMjobLink.h"

#include <QDateTime>
#include <QList>

namespace forms {
class RecordSetModel;
}

// The PM job editor: one truck's PM part lines in three grids (Basic, Basic+ additions,
// Comprehensive additions). Saving stores them as the truck's job and, for a job built on the
// generic template, as a new series template too.
class frmPMjob : public XwChildWindow, public PMjobLink, public KitNumberReceiver
{
    Q_OBJECT
public:
    enum Grid { Basic = 0, Plus = 1, Comp = 2 };
    enum Column { ColMfr = 0, ColPartNo, ColDescription, ColPartType, ColQty, ColPMType };

    explicit frmPMjob(QWidget* parent = nullptr);
    ~frmPMjob() override;

    QLabel* lblTrkSeries = nullptr;
    platform::SheetView* ssgBasicGrid = nullptr;
    platform::SheetView* ssgPlusGrid = nullptr;
    platform::SheetView* ssgCompGrid = nullptr;
    QPushButton* cmdVKT = nullptr;
    QPushButton* cmdFluids = nullptr;
    QPushButton* cmdCapacity = nullptr;
    QPushButton* cmdBasicPM = nullptr;
    QPushButton* cmdCompPM = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdRemoveInfo = nullptr;
    QTableView* grdFluid = nullptr;
    QTableView* grdCapacity = nullptr;
    QGroupBox* fraSelect = nullptr;
    QTableView* grdPMselect = nullptr;
    QPushButton* cmdUseSelection = nullptr;
    QPushButton* cmdNotListed = nullptr;

    void LoadCustPMJob(const QString& make, const QString& model, const QString& serial, const QString& pmCode,
                       const QString& engine) override;
    void LoadZcodeDefinitions(const QString& make, const QString& model, const QString& serial, const QString& pmCode,
                              const db::RecordSet& indexRow, qint16 fuel, qint16 ignition,
                              const QString& engine) override;
    void LoadDefaultDefinitions(const QString& make, const QString& model, const QString& serial,
                                const QString& pmCode, qint16 fuel, qint16 ignition, const QString& engine) override;
    void AddVKTNumber(const QString& kitNumber) override;

    platform::SheetView* grid(int which) const;
    int currentGrid() const { return m_currentGrid; }
    bool isNewTemplate() const { return m_newTemplate; }
    // The grid's lines as (MFR, Part #, Description, Part Type, Qty), rows without any text left out.
    QList<QStringList> lines(int which) const;
    // Adds a line below the grid's last line.
    void addLine(int which, const QStringList& cells);
    // The maker's kit row into the grids (added to what they hold).
    void LoadTorvanTemplate(const db::RecordSet& kit);

public:
    void Form_Load() override;

public slots:
    void cmdBasicPM_Click();
    void cmdCompPM_Click();
    // Saves in one transaction; true when everything was written (the editor then closes).
    bool cmdSave_Click();
    void cmdVKT_Click();
    void cmdFluids_Click();
    void cmdCapacity_Click();
    void cmdRemoveInfo_Click();
    void grdFluid_Click(int row);
    void grdPMselect_Click(int row);
    void cmdUseSelection_Click();
    void cmdNotListed_Click();
    // Removes the current line of a grid.
    void DeleteRow(int which);

protected:
    void escapePressed() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearGrids();
    void loadGrids(const db::RecordSet& rows);
    void PromptUser4Record();
    void loadGenericTemplate();
    void cellMoved(int which, int column);
    // Opens the drop-down list of the grid's current cell when it has one.
    void dropCellList(int which);
    // A cell changed as if typed: capitals where they belong, and a new last row.
    void cellTyped(int which, int row, int column);
    void setCell(int which, int row, int column, const QString& text);
    void setHeading(const QString& first, const QString& make, const QString& model, const QString& serial,
                    const QString& engine);

    QString m_serial;
    QString m_pmCode;
    bool m_newTemplate = false;
    int m_currentGrid = Basic;
    db::RecordSet m_kits; // the maker's kit rows the picker offers
    forms::RecordSetModel* m_fluids = nullptr;
    forms::RecordSetModel* m_capacities = nullptr;
    forms::RecordSetModel* m_kitChoices = nullptr;
    QList<QFrame*> m_shapes;
    QList<QLabel*> m_labels;
    QStringList m_makeCodes;
    QStringList m_typeCodes;
};
