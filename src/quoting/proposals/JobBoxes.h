#pragma once

class QLabel;
class QLineEdit;

// The amount boxes and figures the two job windows share.
namespace JobBoxes {

// The amount a figure or a box shows.
double amount(const QLabel* figure);
double amount(const QLineEdit* box);

// The box holds a number and nothing else (a paste gets past the key filter).
bool holdsNumber(const QLineEdit* box);

// A rate, hours or percentage box: digits, the decimal point, Backspace and Enter pass; a second
// point beeps and is dropped, so "2.5.5" cannot be typed.
void takeDecimalKeys(QLineEdit* box);

} // namespace JobBoxes
