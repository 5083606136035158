#include "presentation/club_workspace/zad_staff_access_clipboard.h"

#include "engine/plugin_registry.h"
#include "platform/clipboard.h"
#include "toolkit/snack_bar.h"

using namespace std::chrono_literals;

namespace staff_clipboard {

bool copy(const QString &text)
{
    auto *clipboard = engine::PluginRegistry::instance().facility<platform::Clipboard>();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

void announce(QWidget *context, const QString &message)
{
    toolkit::SnackBarStyle style;
    style.position = toolkit::SnackBarStyle::Position::Bottom;
    style.duration = 4000ms;
    toolkit::SnackBar::show(context, QString(), message, style);
}

} // namespace staff_clipboard
