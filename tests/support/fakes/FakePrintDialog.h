#pragma once

#include "platform/PrintDialog.h"

#include <QList>
#include <optional>

namespace fakes {

// A print dialog answered from a script. With the script empty it is confirmed unchanged.
class FakePrintDialog : public platform::PrintDialog {
public:
    struct Call {
        QString title;               // as shown: programTitle() when none was given
        platform::PrintSetup offered; // the set-up the dialog was opened with
        bool accepted = false;
    };

    bool run(platform::PrintSetup& setup, const QString& title = {}) override;

    // The next dialog is confirmed with this many copies.
    void confirm(int copies);
    // The next dialog is confirmed with this set-up.
    void confirm(const platform::PrintSetup& setup);
    // The next dialog is cancelled.
    void cancel();

    const QList<Call>& calls() const { return m_calls; }
    void clear() { m_script.clear(); m_calls.clear(); }

private:
    struct Step {
        bool accept = true;
        std::optional<int> copies;
        std::optional<platform::PrintSetup> setup;
    };
    QList<Step> m_script;
    QList<Call> m_calls;
};

} // namespace fakes
