#pragma once

#include <QWidget>

namespace toolkit {
class Navigator;
}

// Hosts a tracker view laid over the whole window, with a navigator of its own that holds the
// view as its one page: pages and sheets pushed on it pop normally, the view itself never
// does (only the caller removes the host). Tab focus stays within the host.
class TrackerFullscreenHost : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *contentRouteName = "tracker_fullscreen_content";

    explicit TrackerFullscreenHost(QWidget *child, QWidget *parent = nullptr);

    toolkit::Navigator *navigator() const { return m_navigator; }
    QWidget *content() const { return m_content; }

    // Whether a tracker view opens its dialogs over the whole window: false inside a host
    // (or inside a layer opened from one, see markOpenedInside), `fallback` elsewhere.
    static bool useRootNavigatorOf(const QWidget *context, bool fallback = true);
    // Marks a modal layer opened from inside a host, so views within it count as inside.
    static void markOpenedInside(QWidget *layer);

protected:
    bool focusNextPrevChild(bool next) override;

private:
    toolkit::Navigator *m_navigator = nullptr;
    QWidget *m_content = nullptr;
};
