#pragma once

#include "FakeBeeper.h"
#include "FakeClock.h"
#include "FakeFileDialogs.h"
#include "FakeMessageBoxes.h"
#include "FakePrintDialog.h"
#include "FakeProgramStarter.h"

#include "platform/RecordingCanvas.h"

namespace fakes {

// Installs every platform double for its lifetime and restores the real ones after:
//
//   fakes::ScopedFakes fakes;
//   fakes.messages.answer(platform::Answer::Yes);
//   ... drive the window ...
//   QCOMPARE(fakes.messages.last().text, "Saved.");
//
// The printer becomes `printer`, a RecordingCanvas.
class ScopedFakes {
public:
    ScopedFakes();
    ~ScopedFakes();
    ScopedFakes(const ScopedFakes&) = delete;
    ScopedFakes& operator=(const ScopedFakes&) = delete;

    FakeMessageBoxes messages;
    FakeFileDialogs files;
    FakeClock clock;
    FakeBeeper beeper;
    FakeProgramStarter starter;
    FakePrintDialog printDialog;
    platform::RecordingCanvas printer;
};

} // namespace fakes
