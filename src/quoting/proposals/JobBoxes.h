#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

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

// A sunken, right-aligned figure at least that wide.
QLabel* figure(QWidget* parent, const QString& name, int minWidth);
// A right-aligned amount box at most that wide.
QLineEdit* amountBox(QWidget* parent, const QString& name, int maxWidth);
// A bold caption.
QLabel* heading(QWidget* parent, const QString& name, const QString& text = {});
// The hidden list of custom jobs, "lstCustJobs", in large bold type, that a job window lays over
// its grid until a job is chosen.
QListWidget* customJobList(QWidget* parent);

} // namespace JobBoxes
