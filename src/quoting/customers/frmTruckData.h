#pragma once
#include <array>
#include "CustomerLinks.h"
#include "FocusHighlight.h"
#include "XwChildWindow.h"
#include "db/RecordSet.h"
#include "forms/RecordBinding.h"
#include "forms/WindowControls.h"
#include "links/TruckDataLink.h"

#include <QList>
#include <optional>

// One truck of a customer's fleet: identity, engine and fuel, transmission, control, tires, mast,
// cylinders, chains and attachments. Opened for an existing truck (DisplayTruckData) or for a
// new one of the customer window's customer (NewTruck).
class frmTruckData : public XwChildWindow, public TruckDataLink, public NewTruckLink
{
    Q_OBJECT
public:
    explicit frmTruckData(QWidget* parent = nullptr);

    // " Truck "
    QComboBox* fpcboTruckBrand = nullptr;
    QComboBox* cboTruckModel = nullptr;
    QLineEdit* txtTruckSN = nullptr;
    QLineEdit* txtFleetID = nullptr;
    QPushButton* cmdSeriesCode = nullptr;
    QLabel* lblSeriesCode = nullptr;
    // " Engine "
    QLineEdit* txtEngineee = nullptr;
    QLineEdit* txtEngineSN = nullptr;
    QList<QRadioButton*> optFuel;
    QLineEdit* txtVolts = nullptr;
    QList<QRadioButton*> optIgnition;
    // " Transmission "
    QLineEdit* txtTransSN = nullptr;
    QList<QRadioButton*> optTrans;
    // " Directional Control "
    QList<QRadioButton*> optControl;
    // " Drive Tires ", " Steer Tires "
    QComboBox* cboDrvBrand = nullptr;
    QLineEdit* txtDrvSize = nullptr;
    QList<QRadioButton*> optDrive;
    QCheckBox* chkDrvTire = nullptr;
    QComboBox* cboStrBrand = nullptr;
    QLineEdit* txtStrSize = nullptr;
    QList<QRadioButton*> optSteer;
    QCheckBox* chkStrTire = nullptr;
    // " Mast "
    QLineEdit* txtMastLift = nullptr;
    QLineEdit* txtMastPartNo = nullptr;
    QLineEdit* txtMastSN = nullptr;
    QList<QRadioButton*> optMast;
    // " Cylinders "
    QLineEdit* txtMainLt = nullptr;
    QLineEdit* txtMainRt = nullptr;
    QLineEdit* txtFreeLift = nullptr;
    QLineEdit* txtTilt = nullptr;
    QLineEdit* txtSteering = nullptr;
    // " Chain "
    QLineEdit* txtMainChain = nullptr;
    QLineEdit* txtLiftChain = nullptr;
    // " Attachments"
    QList<QRadioButton*> optAttach;
    QCheckBox* chkAttach = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdExit = nullptr;
    QToolButton* imgPrint = nullptr;
    QLineEdit* txtCustomerN = nullptr;

    // The truck as it stands in the window (the bound record).
    const db::RecordSet& record() const { return m_truck; }

    // The option a stored value selects; -1 for none. Throws std::out_of_range for a number
    // outside its list.
    static int fuelOption(const QVariant& fuelType, const QVariant& powerType);
    static int ignitionOption(const QVariant& ignition);
    static int transmissionOption(const QVariant& transmission);

public:
    void Form_Load() override;

public slots:
    // Shows the truck of Xwdeclr::TruckSerial; when there is none, or its codes cannot be shown,
    // says so and closes.
    void DisplayTruckData() override;
    void SetSeriesCode(const QString& code) override;
    // Series Code -->: the series code window for this truck's brand and model, modally; its
    // choice becomes the truck's series code.
    void cmdSeriesCode_Click();
    void NewTruck(const QString& accountNo) override;
    void FormInit();
    // A serial number no truck has, asking until one is typed; nullopt when the person cancels or
    // answers with nothing.
    std::optional<QString> CheckForDuplicateSerialNumbers(QString serial);
    void cmdAdd_Click();
    void cmdExit_Click();
    void imgPrint_Click();
    void fuelChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escapePressed() override { cmdExit_Click(); }
    void closeEvent(QCloseEvent* event) override;

private:
    void writeBrand();
    void bindBoxes();
    void showRecord();
    void writeBoxes();
    void setBackground(const QColor& colour);
    void loadTireBrands(QComboBox* box);
    void loadModels();

    forms::RecordBinding m_binding;
    // The truck as read and as the boxes changed it: the binding's record.
    db::RecordSet& m_truck = m_binding.record();
    db::RecordSet m_brands;
    QTableView* m_brandView = nullptr;
    QWidget* m_sheet = nullptr;
    FocusHighlight m_highlight;
    // What the type-ahead remembers of the model box and of the two tire-brand boxes.
    std::array<QString, 3> m_typeAhead;
    bool m_failed = false;
};
