#include "BadBoxReport.h"

#include "TextBoxHabits.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace forms {

namespace {

// The number the message gives a text that is no value of its column.
constexpr int kTypeMismatch = 13;

} // namespace

void reportBadBox(const BadBox& bad)
{
    platform::msgBox(QStringLiteral("%1\n%2\n%3").arg(kTypeMismatch).arg(platform::programTitle(), bad.description),
                     platform::Buttons::Ok, platform::Icon::Exclamation);
    if (!bad.box)
        return;
    // Bring the box's page to the front, then the box.
    for (QWidget* child = bad.box, *parent = child->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(bad.box))
                    tabs->setCurrentIndex(i);
        } else if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            stack->setCurrentWidget(child);
        }
    }
    bad.box->setFocus(Qt::OtherFocusReason);
    TextBoxHabits::selectAllText(bad.box);
}

std::optional<Row> readOrReport(RecordBinding& binding)
{
    try {
        return binding.read();
    } catch (const BadBox& bad) {
        reportBadBox(bad);
        return std::nullopt;
    }
}

} // namespace forms
