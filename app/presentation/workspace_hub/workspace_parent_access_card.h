#pragma once

#include "presentation/workspace_hub/workspace_hub_card.h"

#include <QCborMap>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

// The hub's card for a parent: how many children are linked, the way to the family screen,
// and a Parent Key entry to link one more. It asks the server itself. When loads overlap (the
// return from the family screen during a load) the load started last decides.
class WorkspaceParentAccessCard : public workspace_hub_widgets::CardFrame
{
public:
    explicit WorkspaceParentAccessCard(bool compact, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isRedeeming() const { return m_redeeming; }
    const QList<QCborMap> &children() const { return m_children; }
    QString error() const { return m_error; }

    // "1 ребёнок подключён", "3 ребёнка подключено", "5 детей подключено"; the key prompt for 0.
    static QString childrenLabel(qsizetype count);
    // The children of a reply: under "children", "players", "items" or "data", or one level
    // deeper under "children" or "items".
    static QList<QCborMap> extractChildren(const QCborMap &reply);
    // The reply for a body: an object as it is, a bare list as the children with "success"
    // from the status; nothing for anything else. Text before the JSON is skipped.
    static std::optional<QCborMap> decodeReply(const QString &text, int status);

    QCoro::Task<> load();
    QCoro::Task<> redeem();
    QCoro::Task<> openFamily();

private:
    void refresh();

    bool m_loading = true;
    bool m_redeeming = false;
    qint64 m_parentUserId = 0;
    QString m_error;
    QList<QCborMap> m_children;
    quint64 m_latestLoad = 0;

    QLabel *m_trailing = nullptr;
    workspace_hub_widgets::KeyEntry *m_keyEntry = nullptr;
};
