#pragma once
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

// Fluid capacities of one model of the maker's trucks: what its planned maintenance needs.
class frmTruckCapacity : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmTruckCapacity(QWidget* parent = nullptr);

    QLabel* lblTorvan = nullptr;
    QComboBox* cboModel = nullptr;
    QTableView* grdCapacity = nullptr;
    QPushButton* cmdExit = nullptr;

public:
    void Form_Load() override;

public slots:
    void GetTorvanTruckModels();
    void DisplayTorvanCapacities();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_typeAhead;
};
