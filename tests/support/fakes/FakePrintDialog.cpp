/*
 * Each run takes the next scripted step, or an accepting step with nothing to change when none is
 * queued, and records the resolved title, the set-up as offered and whether it was accepted. A
 * cancelled step leaves the set-up untouched. An accepted one may replace it whole, with
 * fileChosen set from its output file, and then override the copy count.
 */
#include "FakePrintDialog.h"

#include "platform/MessageBoxes.h"

namespace fakes {

bool FakePrintDialog::run(platform::PrintSetup& setup, const QString& title)
{
    const Step step = m_script.isEmpty() ? Step() : m_script.takeFirst();
    m_calls.append({platform::MessageBoxes::resolveTitle(title), setup, step.accept});
    if (!step.accept)
        return false;
    if (step.setup) {
        setup = *step.setup;
        // A file named in the dialog is the clerk's choice, as in the real one.
        setup.fileChosen = !setup.outputFile.isEmpty();
    }
    if (step.copies)
        setup.copies = *step.copies;
    return true;
}

void FakePrintDialog::confirm(int copies)
{
    m_script.append({true, copies, std::nullopt});
}

void FakePrintDialog::confirm(const platform::PrintSetup& setup)
{
    m_script.append({true, std::nullopt, setup});
}

void FakePrintDialog::cancel()
{
    m_script.append({false, std::nullopt, std::nullopt});
}

} // namespace fakes
