#pragma once
#include "DealerPartsEditor.h"

// The dealer's own PM parts and fluids with his price, which the budget pricing uses for parts
// of maker code DLR.
class frmDlrPMparts : public DealerPartsEditor
{
    Q_OBJECT
public:
    explicit frmDlrPMparts(QWidget* parent = nullptr);
};
