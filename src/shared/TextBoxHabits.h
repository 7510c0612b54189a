#pragma once

class QWidget;

// Keyboard habits both programs keep: a box selects its whole text when it gets the focus, and
// Enter in a one-line box moves to the next field instead of pressing a button.
namespace TextBoxHabits {

// Selects the whole text of a line box, text box, editable combo or spin box.
void selectAllText(QWidget* box);

void selectTextOnEntry(QWidget* box);

// Enter moves on from this one box.
void enterMovesToNextField(QWidget* box);
// Enter moves on from every one-line box, combo and spin box of the window; boxes of several
// lines and buttons keep their Enter, and so does a combo whose list is open.
void enterMovesOn(QWidget* window);

// The most characters a person can put into a line box or a text box, by typing, pasting or
// dropping alike: what goes over the limit is cut from what was put in. Text the program sets
// itself (a value read from the database) is never cut, and a box already over its limit only
// refuses more. 0 or less takes the limit away.
void limitTyping(QWidget* box, int limit);
int typingLimit(const QWidget* box); // 0: none

} // namespace TextBoxHabits
