#pragma once
#include "XwWindows.h"
#include "forms/WindowControls.h"
#include "links/PMSeriesLink.h"

#include <QDialog>

// The PM series code selector: finds a truck's series code by brand and model designation in
// Zcode, or makes a substitute code when the maker has no models there. The truck window takes the
// code into its series label; the budget chain has it stored on the truck.
class frmPMSeries : public QDialog, public XwWindows::Loadable, public PMSeriesLink
{
    Q_OBJECT
public:
    enum Mode { NotCalled = 0, TruckDataForm = 1, BudgetChain = 2 };

    explicit frmPMSeries(QWidget* parent = nullptr);

    QComboBox* cboMFR = nullptr;
    QLabel* lblModel = nullptr;
    QLabel* lblSN = nullptr;
    QLineEdit* txtSeries = nullptr;
    QListWidget* lstSeries = nullptr;
    QLabel* lblZcode = nullptr;
    QPushButton* cmdExit = nullptr;

    void CalledByTruckDataForm(const QString& brandName, const QString& model) override;
    void CalledByBudgetPMscan(db::RecordSet* truck) override;

    // The next substitute code of this installation ("001A" for the first); empty, after a
    // message, once the counter has reached its last value.
    static QString GenerateMissingZcode();
    Mode mode() const { return m_mode; }
    QString makeCode() const { return m_makeCode; }

public:
    void Form_Load() override;

public slots:
    // The window became active: the brand box first.
    void Form_Activate();
    void cboMFR_GotFocus();
    void cboMFR_LostFocus();
    void txtSeries_GotFocus();
    void txtSeries_KeyUp(int keyCode);
    void lstSeries_Click(int row);
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void showBrand(const QString& brand);

    Mode m_mode = NotCalled;
    QString m_makeCode;
    QString m_remembered; // the brand completed by the type-ahead
    db::RecordSet* m_truck = nullptr;
};
