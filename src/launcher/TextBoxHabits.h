#pragma once

class QLineEdit;

namespace launcher {

// The box selects its whole text when it gets the focus.
void selectTextOnEntry(QLineEdit* box);

// Enter in the box moves the focus to the next field instead of pressing a button.
void enterMovesToNextField(QLineEdit* box);

} // namespace launcher
