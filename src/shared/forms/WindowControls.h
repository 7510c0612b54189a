#pragma once

// The controls the windows' headers name as members: declared once here, so that a window's
// header lists only its own controls.
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class QTextEdit;
class QToolButton;

namespace platform {
class SheetView;
}
