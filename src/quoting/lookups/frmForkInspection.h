#pragma once
#include "XwChildWindow.h"
#include "db/RecordSet.h"
#include "forms/WindowControls.h"

#include <QList>

namespace platform {
class Sheet;
}

// The fork inspection of a customer's trucks: per truck its forks' checks and blade thickness,
// kept in ForkInspection under the truck's serial number, and a printable report of all the
// customer's inspected trucks.
class frmForkInspection : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmForkInspection(QWidget* parent = nullptr);

    // Fork index 0 is the right fork, 1 the left one.
    enum Fork { Right = 0, Left = 1 };

    QLabel* lblTrucks = nullptr;
    QTableView* fplstTrucks = nullptr;
    QLineEdit* txtCapacity = nullptr;
    QLineEdit* txtForkSize = nullptr;
    QComboBox* cboMountType = nullptr;
    QComboBox* cboBladeTaper = nullptr;
    QList<QComboBox*> cboAngle;
    QList<QComboBox*> cboCracks;
    QList<QComboBox*> cboShank;
    QList<QComboBox*> cboTip;
    QList<QComboBox*> cboLock;
    QList<QLineEdit*> txtOriginal;
    QList<QLineEdit*> txtMeasured;
    platform::SheetView* F1Book1 = nullptr;
    QPushButton* cmdSpreadsheet = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;

    platform::Sheet& sheet() const;
    // The shown truck and whether its entries still wait to be saved.
    QString shownSerial() const { return m_serial; }
    QString shownUnit() const { return m_unit; }
    bool unsaved() const { return m_unsaved; }
    bool reportShown() const;

    // Remaining blade thickness in percent (single precision, as stored), 0 when either is 0.
    static float CalculatePercentage(double original, double measured);
    // "Replace" or "**" for a fork.
    static QString DetermineForkStatus(float percent, bool allChecksPass);

public:
    void Form_Load() override;

public slots:
    void LoadComboBoxes();
    void LoadCustomerTrucks();
    // A truck chosen in the list (its row).
    void fplstTrucks_Click(int row);
    void LoadDefaults();
    void DisplayForkStats();
    bool SaveForkStats();
    void HideControlsWithTag(const QString& tag);
    void cmdSpreadsheet_Click();
    void cmdPrint_Click();
    void cmdExit_Click();

protected:
    void escapePressed() override { cmdExit_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QComboBox*> checkBoxes(int fork) const;
    void SetupColumnHeadings();
    void OutlineTruckCells(int row);
    void DisplayTruckData(const db::RecordSet& inspection, int row);
    int ShowNotes(int row);

    QString m_unit;
    QString m_brand;
    QString m_model;
    QString m_serial;
    bool m_unsaved = false;
    db::RecordSet m_trucks;
    platform::Sheet* m_sheet = nullptr;
};
