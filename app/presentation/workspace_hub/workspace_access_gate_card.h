#pragma once

#include "presentation/workspace_hub/workspace_hub_staff_access.h"
#include "presentation/workspace_hub/workspace_hub_card.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// A card for an access bound to a key: its status, the way in when the access is active,
// and the key entry when it waits for its key. What it guards, and what its actions do, the
// hub decides. A refused key stays in the field with the message under it. It starts in the
// wide form; the hub sets the form its layout wants.
class WorkspaceAccessGateCard : public workspace_hub_widgets::CardFrame
{
public:
    // Gives the text to show, or nothing when the key was accepted.
    using Activate = std::function<QCoro::Task<std::optional<QString>>(QString key)>;

    struct Content
    {
        QString title;
        QString subtitle;
        AccessGateState state = AccessGateState::Unavailable;
        QString imageUrl;
        std::function<void()> onOpen; // may be empty
        Activate onActivate;          // may be empty
        QString keyHint;
    };

    explicit WorkspaceAccessGateCard(Content content, QWidget *parent = nullptr);

    static QString statusText(AccessGateState state);
    static QColor statusColor(AccessGateState state);

    bool canOpen() const;
    bool offersKeyEntry() const;
    bool isBusy() const { return m_busy; }

private:
    QCoro::Task<> activate();
    void setBusy(bool busy);

    Content m_content;
    bool m_busy = false;
    workspace_hub_widgets::KeyEntry *m_keyEntry = nullptr;
};
