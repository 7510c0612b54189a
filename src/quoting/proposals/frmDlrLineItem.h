#pragma once
#include "DealerPartsEditor.h"

// The dealer line-item editor: the dealer's own price list of parts and fluids.
class frmDlrLineItem : public DealerPartsEditor
{
    Q_OBJECT
public:
    explicit frmDlrLineItem(QWidget* parent = nullptr);
};
