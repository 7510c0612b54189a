#pragma once
#include "platform/SheetView.h"

// The parts grid of the custom and special job window: part number, description, quantity, price
// and total. Its keys keep the cursor on the four columns a person types into: past the price it
// wraps to the next row, before the part number back to the row above, and End goes to the price.
class CustPartsGrid : public platform::SheetView
{
    Q_OBJECT
public:
    static constexpr int QtyCol = 3;
    static constexpr int LastEditCol = 4;

    explicit CustPartsGrid(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // The cell a key moves to from the active one, or nothing when the view's own move applies.
    bool wrapTarget(int key, bool shift, int& row, int& col) const;
};
