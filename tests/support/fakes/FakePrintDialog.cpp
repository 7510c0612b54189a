#include "FakePrintDialog.h"

#include "platform/MessageBoxes.h"

namespace fakes {

bool FakePrintDialog::run(platform::PrintSetup& setup, const QString& title)
{
    const Step step = m_script.isEmpty() ? Step() : m_script.takeFirst();
    m_calls.append({platform::MessageBoxes::resolveTitle(title), setup, step.accept});
    if (!step.accept)
        return false;
    if (step.setup)
        setup = *step.setup;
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
