#include "presentation/workspace_os/workspace_entity_identity.h"

#include "core/json/json_value.h"
#include "presentation/workspace_os/workspace_values.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace wv = workspace_values;

namespace {

QString first(const QCborMap &payload, const QStringList &keys, const QString &fallback = {})
{
    for (const QString &key : keys) {
        const QString value = json::cleanText(payload.value(key));
        if (!value.isEmpty())
            return value;
    }
    return fallback;
}

QString safe(const QString &raw)
{
    static const QRegularExpression outside(u"[^a-zA-Z0-9_-]+"_s);
    QString value = raw.trimmed().toLower();
    value.replace(outside, u"_"_s);
    return value;
}

QString typeForKind(WorkspaceFinderNodeKind kind)
{
    using K = WorkspaceFinderNodeKind;
    switch (kind) {
    case K::match: return u"match"_s;
    case K::training:
    case K::calendar: return u"training"_s;
    case K::plan: return u"plan"_s;
    case K::testing: return u"testing"_s;
    case K::tracker: return u"tracker"_s;
    case K::medical: return u"medical_record"_s;
    case K::document: return u"document"_s;
    case K::player: return u"player"_s;
    case K::trainer: return u"trainer"_s;
    case K::team: return u"team"_s;
    case K::video: return u"video"_s;
    default: return {};
    }
}

QString typeFor(const QString &fallbackType, const QString &hint, std::optional<WorkspaceFinderNodeKind> kind,
                const QCborMap &payload)
{
    if (kind) {
        const QString byKind = typeForKind(*kind);
        if (!byKind.isEmpty())
            return byKind;
    }
    auto hintHas = [&hint](std::initializer_list<const char16_t *> words) {
        for (const char16_t *word : words) {
            if (hint.contains(QStringView(word)))
                return true;
        }
        return false;
    };
    if (hintHas({u"match", u"матч"}))
        return u"match"_s;
    if (hintHas({u"training", u"трен", u"calendar"}))
        return u"training"_s;
    if (hintHas({u"plan", u"план"}))
        return u"plan"_s;
    if (hintHas({u"test", u"тест"}))
        return u"testing"_s;
    if (hintHas({u"tracker", u"трек"}))
        return u"tracker"_s;
    if (hintHas({u"health", u"medical", u"здоров"}))
        return u"medical_record"_s;
    if (hintHas({u"document", u"документ"}))
        return u"document"_s;

    if (!first(payload, {u"match_id"_s}).isEmpty())
        return u"match"_s;
    if (!first(payload, {u"plan_id"_s}).isEmpty())
        return u"plan"_s;
    if (!first(payload, {u"event_id"_s, u"training_id"_s, u"calendar_event_id"_s})
             .isEmpty())
        return u"training"_s;
    if (!first(payload, {u"test_id"_s, u"testing_id"_s}).isEmpty())
        return u"testing"_s;
    if (!first(payload, {u"tracker_session_id"_s}).isEmpty())
        return u"tracker"_s;
    return fallbackType.trimmed().toLower();
}

QString idFor(const QString &fallbackId, const QCborMap &payload, const QString &type)
{
    if (type == u"match")
        return first(payload, {u"match_id"_s, u"id"_s});
    if (type == u"training")
        return first(payload, {u"event_id"_s, u"training_id"_s,
                               u"calendar_event_id"_s, u"id"_s});
    if (type == u"plan")
        return first(payload, {u"plan_id"_s, u"id"_s});
    if (type == u"testing")
        return first(payload, {u"test_id"_s, u"testing_id"_s, u"session_id"_s,
                               u"id"_s});
    if (type == u"tracker")
        return first(payload, {u"tracker_session_id"_s, u"session_id"_s, u"id"_s});
    if (type == u"medical_record" || type == u"document")
        return first(payload, {u"record_id"_s, u"document_id"_s, u"id"_s});
    if (type == u"player")
        return first(payload, {u"player_id"_s, u"id"_s, u"user_id"_s});
    if (type == u"trainer")
        return first(payload, {u"trainer_id"_s, u"id"_s, u"user_id"_s});
    if (type == u"team")
        return first(payload, {u"team_id"_s, u"id"_s});
    if (type == u"video")
        return first(payload, {u"video_id"_s, u"media_id"_s, u"id"_s});
    return first(payload,
                 {u"id"_s, u"record_id"_s, u"document_id"_s,
                  u"match_id"_s, u"event_id"_s, u"plan_id"_s,
                  u"test_id"_s, u"session_id"_s, u"player_id"_s,
                  u"trainer_id"_s, u"team_id"_s},
                 fallbackId);
}

// A record with no id of its own: its fallback id, else a hash of what describes it, so
// that the same record gets the same key in every run.
QString stableFallback(const QCborMap &payload, const QString &fallbackId, const QString &hint)
{
    if (!fallbackId.trimmed().isEmpty())
        return safe(fallbackId);
    QStringList parts{hint,
                      first(payload, {u"date"_s, u"match_date"_s, u"event_date"_s,
                                      u"start_at"_s, u"test_date"_s,
                                      u"record_date"_s, u"created_at"_s}),
                      first(payload, {u"title"_s, u"name"_s, u"opponent"_s,
                                      u"opponent_name"_s, u"file_name"_s}),
                      first(payload, {u"team_id"_s})};
    parts.removeAll(QString());
    return u'h' + QString::number(wv::fnv1a32(parts.join(u'|')), 16);
}

} // namespace

WorkspaceEntityIdentity WorkspaceEntityIdentity::resolve(qint64 clubId, const QString &fallbackId,
                                                         const QCborMap &payload, const QString &hint,
                                                         const QString &fallbackType,
                                                         std::optional<WorkspaceFinderNodeKind> kind)
{
    QString type = json::cleanText(payload.value(u"_workspace_entity_type"_s));
    QString id = json::cleanText(payload.value(u"_workspace_entity_id"_s));
    if (type.isEmpty() || id.isEmpty()) {
        const QString loweredHint = hint.trimmed().toLower();
        if (type.isEmpty())
            type = typeFor(fallbackType, loweredHint, kind, payload);
        if (id.isEmpty())
            id = idFor(fallbackId, payload, type);
        if (type.isEmpty() || id.isEmpty()) {
            id = stableFallback(payload, fallbackId, loweredHint);
            if (type.isEmpty())
                type = fallbackType.isEmpty() ? u"record"_s : fallbackType;
        }
    }
    WorkspaceEntityIdentity identity;
    identity.type = safe(type);
    identity.id = safe(id);
    identity.key = u"velmoranda_entity_%1_%2_%3"_s.arg(clubId).arg(identity.type, identity.id);
    return identity;
}
