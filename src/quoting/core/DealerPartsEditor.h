#pragma once
#include "DealerPartsModel.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

#include <array>

class QTimer;

// An editor of one of the dealer's own price lists: a grid whose changes go to the database when
// the user leaves a row, without a save command. The line-item and PM-parts editors are this
// window on their own tables.
class DealerPartsEditor : public XwChildWindow
{
    Q_OBJECT
public:
    struct Setup
    {
        QString name;
        QString caption;
        DealerPartsModel::Table table;
        QString heading;
        QString frameCaption; // what the frame's caption shows after the product's name
        std::array<int, 4> widths{}; // twips of MFR to Price
        QString deleteQuestion; // the part number follows
    };
    explicit DealerPartsEditor(Setup setup, QWidget* parent = nullptr);

    std::array<QLabel*, 2> lblInfo{};
    QTableView* ssgPMparts = nullptr;
    QPushButton* cmdExit = nullptr;
    QTimer* Timer1 = nullptr;

    DealerPartsModel* model() const { return m_model; }
    // The maker codes the MFR column offers.
    QStringList makerCodes() const { return m_makers; }
    // The MFR drop-down list while it is open, else nullptr.
    QComboBox* openMfrList() const;

public:
    void Form_Load() override;

public slots:
    void SetupGrid();
    // Writes the row the user is leaving, as the grid does on its own. True when written or
    // nothing to write.
    bool LeaveRow(int row);
    // Asks, then deletes the row.
    void DeleteRow(int row);
    void Timer1_Timer();
    void cmdExit_Click();

protected:
    void escapePressed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Another workstation changed or deleted a row since it was read: told, then all read again.
    void rowsChangedMeanwhile(const QSqlDatabase& conn);

    DealerPartsModel* m_model = nullptr;
    QStringList m_makers;
    Setup m_setup;
    // The frame's caption before this window put its own there, given back when it closes.
    QString m_frameCaptionBefore;
    // A close was refused once over a row the database would not take.
    bool m_closeRefused = false;
};
