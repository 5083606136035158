#include "tests/tracker_ai_archive/ai_archive_test_support.h"

#include "core/json/ordered_json.h"

#include <QUrl>

namespace ai_archive_testing {

QCborArray list(std::initializer_list<QCborValue> values)
{
    QCborArray result;
    for (const QCborValue &value : values)
        result.append(value);
    return result;
}

testing::ScriptedReply reply(const QCborValue &value, int status)
{
    return testing::ScriptedReply::raw(OrderedJson::write(value), "application/json; charset=utf-8", status);
}

testing::ScriptedReply ok(std::initializer_list<std::pair<QString, QCborValue>> entries)
{
    QCborMap body;
    body.insert(QStringLiteral("success"), true);
    for (const auto &[key, value] : entries)
        body.insert(key, value);
    return reply(body);
}

testing::ScriptedReply refusal(const QString &message)
{
    return reply(map({{QStringLiteral("success"), false}, {QStringLiteral("message"), message}}));
}

QString dataText(const QString &relativePath)
{
    return QString::fromUtf8(testing::dataBytes(relativePath));
}

QString actionOf(const testing::RecordedRequest &request)
{
    if (request.method == "GET")
        return request.queryValue(QStringLiteral("action"));
    return orderedBody(request).value(QStringLiteral("action")).toString();
}

QStringList workspaceActions(const testing::ScriptedHttpServer &server)
{
    QStringList actions;
    for (const auto &request : server.requests(workspacePath))
        actions.append(actionOf(request));
    return actions;
}

QList<testing::RecordedRequest> workspaceRequests(const testing::ScriptedHttpServer &server, const QString &action)
{
    QList<testing::RecordedRequest> found;
    for (const auto &request : server.requests(workspacePath)) {
        if (actionOf(request) == action)
            found.append(request);
    }
    return found;
}

FakeWorkspace::FakeWorkspace(testing::ScriptedHttpServer &server)
{
    server.respondWith(workspacePath, [this](const testing::RecordedRequest &request) {
        return std::optional<testing::ScriptedReply>(answer(request));
    });
}

QList<QCborMap> FakeWorkspace::analysisNodes() const
{
    QList<QCborMap> found;
    for (const QCborMap &node : nodes) {
        if (node.value(QStringLiteral("payload")).toMap().value(QStringLiteral("_workspace_ai_training_analysis")).isTrue())
            found.append(node);
    }
    return found;
}

QString FakeWorkspace::nextStamp()
{
    ++m_writes;
    return QStringLiteral("2024-06-01 10:%1:00").arg(m_writes, 2, 10, QLatin1Char('0'));
}

testing::ScriptedReply FakeWorkspace::answer(const testing::RecordedRequest &request)
{
    const QString action = actionOf(request);
    const QCborMap body = orderedBody(request);
    if (intercept) {
        if (auto replaced = intercept(action, body, request))
            return *replaced;
    }
    const auto rows = [](const QList<QCborMap> &maps) {
        QCborArray array;
        for (const QCborMap &map : maps)
            array.append(map);
        return array;
    };
    const auto indexOf = [this](const QString &uid) {
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if (nodes.at(i).value(QStringLiteral("client_uid")).toString() == uid)
                return i;
        }
        return qsizetype(-1);
    };
    // The node row as stored: what was sent, without the envelope, with server times.
    const auto storedRow = [&body](const QString &createdAt, const QString &updatedAt) {
        QCborMap row;
        for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
            const QString key = it.key().toString();
            if (key != u"action" && key != u"club_id" && key != u"user_id")
                row.insert(key, it.value());
        }
        row.insert(QStringLiteral("created_at"), createdAt);
        row.insert(QStringLiteral("updated_at"), updatedAt);
        return row;
    };

    if (action == u"bootstrap") {
        QCborMap bodies;
        for (auto it = documents.constBegin(); it != documents.constEnd(); ++it)
            bodies.insert(it.key(), it.value());
        return ok({{QStringLiteral("nodes"), rows(nodes)}, {QStringLiteral("documents"), bodies}});
    }
    if (action == u"list_entity_documents") {
        const QString key = request.queryValue(QStringLiteral("entity_type")) + u':'
                            + request.queryValue(QStringLiteral("entity_id"));
        return ok({{QStringLiteral("documents"), rows(entityDocuments.value(key))}});
    }
    if (action == u"list_attachments")
        return ok({{QStringLiteral("attachments"), rows(attachments)}});
    if (action == u"load_document") {
        const QString uid = request.queryValue(QStringLiteral("client_uid"));
        return ok({{QStringLiteral("document"), loadableDocuments.contains(uid)
                                                    ? QCborValue(loadableDocuments.value(uid))
                                                    : QCborValue(nullptr)}});
    }
    if (action == u"create_node") {
        const QString uid = body.value(QStringLiteral("client_uid")).toString();
        if (indexOf(uid) >= 0)
            return refusal(QStringLiteral("Узел уже существует"));
        const QString stamp = nextStamp();
        nodes.append(storedRow(stamp, stamp));
        return ok();
    }
    if (action == u"update_node") {
        const qsizetype index = indexOf(body.value(QStringLiteral("client_uid")).toString());
        if (index < 0)
            return refusal(QStringLiteral("Узел не найден"));
        nodes[index] = storedRow(nodes.at(index).value(QStringLiteral("created_at")).toString(), nextStamp());
        return ok();
    }
    if (action == u"save_document") {
        documents.insert(body.value(QStringLiteral("client_uid")).toString(), body.value(QStringLiteral("body")).toString());
        return ok();
    }
    if (action == u"link_document") {
        links.append(body);
        return ok();
    }
    return refusal(QStringLiteral("Неизвестное действие ") + action);
}

ArrivalClock::ArrivalClock(testing::ScriptedHttpServer &server, const testing::ManualClock &clock)
{
    connect(&server, &testing::ScriptedHttpServer::requestReceived, this,
            [this, &clock](const QString &path) { m_arrivals.append({path, clock.elapsedMs()}); });
}

QList<qint64> ArrivalClock::times(const QString &path) const
{
    QList<qint64> found;
    for (const auto &[arrivedPath, time] : m_arrivals) {
        if (arrivedPath == path)
            found.append(time);
    }
    return found;
}

QList<qint64> ArrivalClock::gaps(const QString &path) const
{
    const QList<qint64> arrivals = times(path);
    QList<qint64> result;
    for (qsizetype i = 1; i < arrivals.size(); ++i)
        result.append(arrivals.at(i) - arrivals.at(i - 1));
    return result;
}

} // namespace ai_archive_testing
