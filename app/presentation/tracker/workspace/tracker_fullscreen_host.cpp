#include "presentation/tracker/workspace/tracker_fullscreen_host.h"

#include "toolkit/navigator.h"

#include <QVBoxLayout>

namespace {

const char *const insideHostProperty = "trackerFullscreenScope";

} // namespace

TrackerFullscreenHost::TrackerFullscreenHost(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("trackerFullscreenHost"));
    setProperty(insideHostProperty, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new toolkit::Navigator({}, this);
    m_navigator->setObjectName(QStringLiteral("trackerFullscreenNavigator"));
    layout->addWidget(m_navigator);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("trackerFullscreenContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setStyleSheet(QStringLiteral("#trackerFullscreenContent { background: white; }"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    if (child)
        contentLayout->addWidget(child);
    // The only route: the navigator refuses to pop its last route, so the content stays.
    m_navigator->push(m_content, QLatin1String(contentRouteName));
}

bool TrackerFullscreenHost::useRootNavigatorOf(const QWidget *context, bool fallback)
{
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (widget->property(insideHostProperty).toBool())
            return false;
    }
    return fallback;
}

void TrackerFullscreenHost::markOpenedInside(QWidget *layer)
{
    if (layer)
        layer->setProperty(insideHostProperty, true);
}

bool TrackerFullscreenHost::focusNextPrevChild(bool next)
{
    QWidget *start = focusWidget();
    QWidget *candidate = start ? start : this;
    // Walk the focus chain and take the next widget that lies within the host.
    for (int guard = 0; guard < 10000; ++guard) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == start)
            return false;
        if (candidate != this && isAncestorOf(candidate) && candidate->isVisibleTo(this) && candidate->isEnabled()
            && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}
