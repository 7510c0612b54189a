#pragma once

class QScrollArea;
class QWidget;

namespace platform {

// Puts everything a window holds into a scroll area that fills the window, so that a window
// smaller than its contents scrolls to them instead of cutting them off; a window larger than
// they need lays them out over its whole size as before. The controls keep their order for Tab.
// Once per window: later calls return the same scroll area.
QScrollArea* scrollContents(QWidget* window);
// A window of its own (a dialog) whose contents scroll (scrollContents) and that opens at the size
// its contents ask for, but never larger than the screen's free area: what does not fit scrolls.
void fitOnScreen(QWidget* window);
// The window's scroll area, or nullptr when its contents do not scroll.
QScrollArea* contentsScrollArea(const QWidget* window);

} // namespace platform
