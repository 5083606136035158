#include "presentation/workspace_os/workspace_server_storage.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/workspace_os/workspace_values.h"

#include <QCborArray>
#include <QDebug>
#include <QFileInfo>
#include <QUrlQuery>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;
namespace wv = workspace_values;

namespace {

constexpr auto writeTimeout = 12s;
constexpr auto readTimeout = 10s;
constexpr auto uploadTimeout = 30s;

// C++ gives no stack trace of a failed request; the line keeps the log's shape.
const QString noStackTrace = u"(not available)"_s;

void log(const QString &text)
{
    qDebug().noquote() << u"[WORKSPACE_SYNC][HTTP] "_s + text;
}

// White space collapsed, trimmed and cut to `max` characters with the full length noted.
// One pass without a pattern: every workspace read logs its whole reply through here.
QString preview(const QString &text, qsizetype max = 1200)
{
    QString compact;
    compact.reserve(std::min(text.size(), max));
    qsizetype length = 0;
    auto keep = [&](QChar c) {
        if (length < max)
            compact += c;
        ++length;
    };
    bool spaceBefore = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            spaceBefore = length > 0;
            continue;
        }
        if (std::exchange(spaceBefore, false))
            keep(u' ');
        keep(c);
    }
    if (length <= max)
        return compact;
    return compact + u"…(%1 chars)"_s.arg(length);
}

QString flag(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

// The second half of every read and write: status, JSON, object, envelope. `verb` is
// "POST" or "GET", `meta` what the log lines name the request by.
Result<QCborMap> readEnvelope(const QString &verb, const QString &meta, const HttpResponse &response,
                              bool logSuccess)
{
    if (!response.hasReply()) {
        log(verb + u" !! "_s + meta + u" NETWORK_ERROR="_s + response.errorText);
        log(verb + u" !! stack="_s + noStackTrace);
        return Result<QCborMap>::failure(ApiReply::transportMessage(response));
    }
    const QString text = response.text();
    log(verb + u" <- "_s + meta + u" status="_s + QString::number(response.status)
        + u" response="_s + preview(text));

    if (response.status < 200 || response.status > 299) {
        const QString trimmed = text.trimmed();
        return Result<QCborMap>::failure(u"Workspace API "_s + QString::number(response.status)
                                         + (trimmed.isEmpty() ? QString() : u": "_s + trimmed));
    }

    QString parseError;
    const auto decoded = OrderedJson::parse(text.toUtf8(), &parseError);
    if (!decoded) {
        log(verb + u" !! "_s + meta + u" JSON_DECODE_ERROR="_s + parseError
            + u" body="_s + preview(text));
        return Result<QCborMap>::failure(ApiReply::objectFromResponse(response).message());
    }
    if (!decoded->isMap()) {
        log(verb + u" !! "_s + meta + u" INVALID_JSON_TYPE="_s + wv::jsonTypeName(*decoded));
        return Result<QCborMap>::failure(u"Некорректный ответ Workspace API"_s);
    }

    const QCborMap reply = decoded->toMap();
    const QString debugId = json::presentText(reply.value(u"debug_id"_s));
    if (reply.value(u"success"_s).isTrue()) {
        if (logSuccess)
            log(verb + u" OK "_s + meta + u" debug_id="_s + debugId);
        return reply;
    }
    const QCborValue reason = json::firstPresent(reply, {u"message", u"error"});
    log(verb + u" !! "_s + meta + u" API_ERROR="_s + json::textForm(reason)
        + u" debug_id="_s + debugId);
    return Result<QCborMap>::failure(json::textOf(reason).value_or(u"Workspace API error"_s));
}

QList<QCborMap> objectRows(const QCborMap &reply, const QString &key)
{
    return json::objectElements(reply.value(key));
}

} // namespace

WorkspaceServerStorage::WorkspaceServerStorage(qint64 clubId, qint64 userId, QUrl endpoint)
    : m_clubId(clubId)
    , m_userId(userId)
    , m_endpoint(endpoint.isEmpty() ? Endpoints::api(u"workspace/index.php") : std::move(endpoint))
{
}

QUrl WorkspaceServerStorage::requestUrl(const Parameters &extra) const
{
    // An ordered map: a later key replaces the value of an earlier one in its place.
    Parameters parameters;
    auto set = [&parameters](const QString &key, const QString &value) {
        for (auto &entry : parameters) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        parameters.append({key, value});
    };
    for (const auto &[key, value] : QUrlQuery(m_endpoint).queryItems(QUrl::FullyDecoded))
        set(key, value);
    set(u"club_id"_s, QString::number(m_clubId));
    if (m_userId > 0)
        set(u"user_id"_s, QString::number(m_userId));
    for (const auto &[key, value] : extra)
        set(key, value);

    QueryItems items;
    for (const auto &[key, value] : parameters)
        items.append({key, value});
    return HttpClient::withQuery(m_endpoint.adjusted(QUrl::RemoveQuery), items);
}

QString WorkspaceServerStorage::requestMeta(const QString &action, const Fields &fields) const
{
    auto field = [&fields](const QString &key) {
        for (const auto &[name, value] : fields) {
            if (name == key)
                return value;
        }
        return QCborValue(QCborSimpleType::Undefined);
    };
    QString meta = u"action=%1 club=%2 user=%3"_s.arg(action).arg(m_clubId).arg(m_userId);
    QCborValue uid = field(u"client_uid"_s);
    if (!json::isPresent(uid))
        uid = field(u"document_key"_s);
    const QString uidText = json::presentText(uid).trimmed();
    if (!uidText.isEmpty())
        meta += u" uid="_s + uidText;
    const QString title = json::presentText(field(u"title"_s)).trimmed();
    if (!title.isEmpty())
        meta += u" title="_s + preview(title, 100);
    const QCborValue body = field(u"body"_s);
    if (body.isString())
        meta += u" bodyLen="_s + QString::number(body.toString().size());
    const QCborValue blocks = field(u"blocks_json"_s);
    if (blocks.isString())
        meta += u" blocksLen="_s + QString::number(blocks.toString().size());
    return meta;
}

QCoro::Task<Result<QCborMap>> WorkspaceServerStorage::post(QString action, Fields fields) const
{
    const WorkspaceServerStorage self = *this;
    const QString meta = self.requestMeta(action, fields);
    const QUrl url = self.requestUrl({});
    log(u"POST -> "_s + meta + u" uri="_s + url.toString(QUrl::FullyEncoded));

    QCborMap body;
    body.insert(u"action"_s, action);
    body.insert(u"club_id"_s, self.m_clubId);
    if (self.m_userId > 0)
        body.insert(u"user_id"_s, self.m_userId);
    for (const auto &[key, value] : fields)
        body.insert(key, value);

    const HttpResponse response =
        co_await HttpClient::postJson(url, std::move(body), writeTimeout, "application/json; charset=utf-8");
    co_return readEnvelope(u"POST"_s, meta, response, true);
}

QCoro::Task<Result<QCborMap>> WorkspaceServerStorage::get(Parameters parameters) const
{
    const WorkspaceServerStorage self = *this;
    QString label = u"GET"_s;
    for (const auto &[key, value] : parameters) {
        if (key == u"action")
            label = value;
    }
    const QUrl url = self.requestUrl(parameters);
    log(u"GET -> action=%1 club=%2 user=%3 uri=%4"_s
            .arg(label)
            .arg(self.m_clubId)
            .arg(self.m_userId)
            .arg(url.toString(QUrl::FullyEncoded)));

    HttpRequest request;
    request.url = url;
    request.timeout = readTimeout;
    request.limit = HttpRequest::Limit::WholeExchange;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    co_return readEnvelope(u"GET"_s, u"action="_s + label, response, false);
}

QCborMap WorkspaceServerStorage::nodeRow(const WorkspaceFinderNode &node)
{
    QCborMap row;
    row.insert(u"client_uid"_s, node.id());
    row.insert(u"parent_key"_s, node.parentId().value_or(u"home"_s));
    row.insert(u"kind"_s, workspaceFinderNodeKindName(node.kind()));
    row.insert(u"title"_s, node.title());
    row.insert(u"subtitle"_s, node.subtitle());
    row.insert(u"module_key"_s, node.moduleKey() ? QCborValue(*node.moduleKey()) : QCborValue(nullptr));
    if (node.payload()) {
        // The server markers describe where the node came from; they never travel back.
        QCborMap payload = *node.payload();
        payload.remove(u"_workspace_server_id"_s);
        payload.remove(u"_workspace_server"_s);
        row.insert(u"payload"_s, payload);
    } else {
        row.insert(u"payload"_s, QCborValue(nullptr));
    }
    row.insert(u"is_shortcut"_s, node.isShortcut());
    return row;
}

std::optional<WorkspaceFinderNode> WorkspaceServerStorage::nodeFromServer(const QCborMap &row)
{
    const QString id = json::presentText(json::firstPresent(row, {u"client_uid", u"id"})).trimmed();
    const QString title = json::presentText(row.value(u"title"_s)).trimmed();
    if (id.isEmpty() || title.isEmpty())
        return std::nullopt;

    const QCborValue kindValue = row.value(u"kind"_s);
    const QString kindName = json::textOf(kindValue).value_or(u"folder"_s).trimmed();
    const WorkspaceFinderNodeKind kind = workspaceFinderNodeKindFromName(kindName).value_or(WorkspaceFinderNodeKind::folder);

    auto optionalText = [&row](const QString &key) { return json::textOf(row.value(key)); };

    QCborMap payload;
    const QCborValue rawPayload = row.value(u"payload"_s);
    if (rawPayload.isMap()) {
        payload = rawPayload.toMap();
    } else if (rawPayload.isString() && !rawPayload.toString().trimmed().isEmpty()) {
        if (const auto parsed = json::parseObject(rawPayload.toString().trimmed().toUtf8()))
            payload = *parsed;
    }
    const QCborValue serverId = json::firstPresent(row, {u"server_id", u"id"});
    payload.insert(u"_workspace_server_id"_s, json::isPresent(serverId) ? serverId : QCborValue(nullptr));
    payload.insert(u"_workspace_server"_s, true);

    const QCborValue shortcut = row.value(u"is_shortcut"_s);
    auto time = [&row](const QString &key) {
        const auto text = json::textOf(row.value(key));
        return text ? wv::parseServerDateTime(*text) : QDateTime();
    };

    WorkspaceFinderNode::Fields fields;
    fields.moduleKey = optionalText(u"module_key"_s);
    fields.payload = payload;
    fields.parentId = optionalText(u"parent_key"_s);
    fields.isShortcut = shortcut.isTrue() || json::presentText(shortcut) == u"1";
    fields.createdAt = time(u"created_at"_s);
    fields.updatedAt = time(u"updated_at"_s);
    return WorkspaceFinderNode(id, title, optionalText(u"subtitle"_s).value_or(QString()), kind,
                               std::move(fields));
}

QCoro::Task<Result<WorkspaceServerSnapshot>> WorkspaceServerStorage::load() const
{
    const WorkspaceServerStorage self = *this;
    const Parameters parameters{{u"action"_s, u"bootstrap"_s}};
    const Result<QCborMap> reply = co_await self.get(parameters);
    if (!reply)
        co_return Result<WorkspaceServerSnapshot>::failure(reply.error());

    WorkspaceServerSnapshot snapshot;
    for (const QCborMap &row : objectRows(*reply, u"nodes"_s)) {
        if (auto node = nodeFromServer(row))
            snapshot.nodes.append(std::move(*node));
    }
    const QCborValue documents = reply->value(u"documents"_s);
    if (documents.isMap()) {
        const QCborMap map = documents.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const QCborValue value = it.value();
            snapshot.documents.insert(json::textForm(it.key()), json::presentText(value));
        }
    }
    const QCborValue state = reply->value(u"state"_s);
    if (state.isMap()) {
        const QCborValue favorites = state.toMap().value(u"favorites"_s);
        if (favorites.isArray()) {
            for (const QCborValue &id : favorites.toArray()) {
                const QString text = json::textForm(id);
                if (!snapshot.favorites.contains(text))
                    snapshot.favorites.append(text);
            }
        }
        const QCborValue recent = state.toMap().value(u"recent"_s);
        if (recent.isArray()) {
            for (const QCborValue &id : recent.toArray())
                snapshot.recent.append(json::textForm(id));
        }
    }
    co_return snapshot;
}

QCoro::Task<Status> WorkspaceServerStorage::writeNode(bool create, const WorkspaceFinderNode &node) const
{
    const WorkspaceServerStorage self = *this;
    Fields fields;
    const QCborMap row = nodeRow(node);
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        fields.append({it.key().toString(), it.value()});
    const Result<QCborMap> reply =
        co_await self.post(create ? u"create_node"_s : u"update_node"_s, fields);
    co_return statusOf(reply);
}

QCoro::Task<Status> WorkspaceServerStorage::createNode(WorkspaceFinderNode node) const
{
    const WorkspaceServerStorage self = *this;
    co_return co_await self.writeNode(true, node);
}

QCoro::Task<Status> WorkspaceServerStorage::updateNode(WorkspaceFinderNode node) const
{
    const WorkspaceServerStorage self = *this;
    co_return co_await self.writeNode(false, node);
}

QCoro::Task<Status> WorkspaceServerStorage::deleteNode(QString nodeId) const
{
    const WorkspaceServerStorage self = *this;
    const Fields fields{{u"client_uid"_s, nodeId}};
    co_return statusOf(co_await self.post(u"delete_node"_s, fields));
}

QCoro::Task<Status> WorkspaceServerStorage::moveNode(QString nodeId, QString parentKey) const
{
    const WorkspaceServerStorage self = *this;
    const Fields fields{{u"client_uid"_s, nodeId}, {u"parent_key"_s, parentKey}};
    co_return statusOf(co_await self.post(u"move_node"_s, fields));
}

QCoro::Task<Status> WorkspaceServerStorage::saveDocument(QString body, QString nodeId, QString title) const
{
    const WorkspaceServerStorage self = *this;
    const Fields fields{{u"client_uid"_s, nodeId},
                        {u"title"_s, title},
                        {u"body"_s, body},
                        {u"format"_s, documentFormat.toString()}};
    co_return statusOf(co_await self.post(u"save_document"_s, fields));
}

QCoro::Task<Status> WorkspaceServerStorage::linkDocument(QString documentKey, QString entityId, QString entityType,
                                                         QString sectionKey, QString title) const
{
    const WorkspaceServerStorage self = *this;
    const QString key = documentKey.trimmed();
    const QString type = entityType.trimmed();
    const QString id = entityId.trimmed();
    if (key.isEmpty() || type.isEmpty() || id.isEmpty())
        co_return success();
    const Fields fields{{u"document_key"_s, key},
                        {u"entity_type"_s, type},
                        {u"entity_id"_s, id},
                        {u"section_key"_s, sectionKey.trimmed()},
                        {u"title"_s, title.trimmed()}};
    co_return statusOf(co_await self.post(u"link_document"_s, fields));
}

QCoro::Task<Status> WorkspaceServerStorage::deleteAttachment(qint64 attachmentId) const
{
    const WorkspaceServerStorage self = *this;
    const Fields fields{{u"attachment_id"_s, attachmentId}};
    co_return statusOf(co_await self.post(u"delete_attachment"_s, fields));
}

QCoro::Task<Status> WorkspaceServerStorage::saveState(QStringList favorites, QStringList recent) const
{
    const WorkspaceServerStorage self = *this;
    QCborMap state;
    state.insert(u"favorites"_s, QCborArray::fromStringList(favorites));
    state.insert(u"recent"_s, QCborArray::fromStringList(recent));
    const Fields fields{{u"state"_s, state}};
    co_return statusOf(co_await self.post(u"save_state"_s, fields));
}

QCoro::Task<Status> WorkspaceServerStorage::saveLiveBlocks(QString blocksJson, QString documentKey) const
{
    const WorkspaceServerStorage self = *this;
    const Fields fields{{u"document_key"_s, documentKey}, {u"blocks_json"_s, blocksJson}};
    co_return statusOf(co_await self.post(u"save_live_blocks"_s, fields));
}

QCoro::Task<Result<std::optional<QCborMap>>> WorkspaceServerStorage::loadDocument(QString nodeId) const
{
    using R = Result<std::optional<QCborMap>>;
    const WorkspaceServerStorage self = *this;
    const Parameters parameters{{u"action"_s, u"load_document"_s}, {u"client_uid"_s, nodeId}};
    const Result<QCborMap> reply = co_await self.get(parameters);
    if (!reply)
        co_return R::failure(reply.error());
    const QCborValue document = reply->value(u"document"_s);
    co_return R(document.isMap() ? std::optional<QCborMap>(document.toMap()) : std::nullopt);
}

QCoro::Task<Result<QList<QCborMap>>> WorkspaceServerStorage::listAttachments(qint64 entityId, QString entityType,
                                                                             QString sectionKey) const
{
    using R = Result<QList<QCborMap>>;
    const WorkspaceServerStorage self = *this;
    const Parameters parameters{{u"action"_s, u"list_attachments"_s},
                                {u"entity_type"_s, entityType},
                                {u"entity_id"_s, QString::number(entityId)},
                                {u"section_key"_s, sectionKey}};
    const Result<QCborMap> reply = co_await self.get(parameters);
    if (!reply)
        co_return R::failure(reply.error());
    co_return objectRows(*reply, u"attachments"_s);
}

QCoro::Task<Result<QList<QCborMap>>> WorkspaceServerStorage::listEntityDocuments(QString entityId, QString entityType,
                                                                                 QString sectionKey) const
{
    using R = Result<QList<QCborMap>>;
    const WorkspaceServerStorage self = *this;
    const QString type = entityType.trimmed();
    const QString id = entityId.trimmed();
    if (type.isEmpty() || id.isEmpty())
        co_return QList<QCborMap>();
    Parameters parameters{{u"action"_s, u"list_entity_documents"_s},
                          {u"entity_type"_s, type},
                          {u"entity_id"_s, id}};
    const QString section = sectionKey.trimmed();
    if (!section.isEmpty())
        parameters.append({u"section_key"_s, section});
    const Result<QCborMap> reply = co_await self.get(parameters);
    if (!reply)
        co_return R::failure(reply.error());
    co_return objectRows(*reply, u"documents"_s);
}

QCoro::Task<Result<QString>> WorkspaceServerStorage::loadLiveBlocks(QString documentKey) const
{
    const WorkspaceServerStorage self = *this;
    const Parameters parameters{{u"action"_s, u"load_live_blocks"_s}, {u"document_key"_s, documentKey}};
    const Result<QCborMap> reply = co_await self.get(parameters);
    if (!reply)
        co_return Result<QString>::failure(reply.error());
    co_return json::textOf(reply->value(u"blocks_json"_s)).value_or(u"[]"_s);
}

QCoro::Task<Status> WorkspaceServerStorage::syncNodeDocument(QString body, WorkspaceFinderNode node,
                                                             bool createHint) const
{
    const WorkspaceServerStorage self = *this;
    const QString uid = node.id();
    log(u"SYNC BEGIN uid=%1 title=%2 bodyLen=%3 createHint=%4 club=%5 user=%6"_s
            .arg(uid, preview(node.title(), 100))
            .arg(body.size())
            .arg(flag(createHint))
            .arg(self.m_clubId)
            .arg(self.m_userId));

    const QString first = createHint ? u"create"_s : u"update"_s;
    const QString second = createHint ? u"update"_s : u"create"_s;
    const Status firstWrite = co_await self.writeNode(createHint, node);
    if (firstWrite) {
        log(u"SYNC NODE %1 OK uid=%2"_s.arg(first, uid));
    } else {
        log(u"SYNC NODE %1 FAILED uid=%2 error=%3 -> trying %4"_s.arg(first, uid, firstWrite.error(), second));
        const Status secondWrite = co_await self.writeNode(!createHint, node);
        if (!secondWrite)
            co_return secondWrite;
        log(u"SYNC NODE %1-after-%2-fail OK uid=%3"_s.arg(second, first, uid));
    }

    const Status saved = co_await self.saveDocument(body, uid, node.title());
    if (!saved) {
        log(u"SYNC DOCUMENT FAILED uid=%1 bodyLen=%2 error=%3"_s.arg(uid).arg(body.size()).arg(saved.error()));
        co_return saved;
    }
    log(u"SYNC DOCUMENT OK uid=%1 bodyLen=%2"_s.arg(uid).arg(body.size()));
    log(u"SYNC END uid=%1 SUCCESS"_s.arg(uid));
    co_return success();
}

QCoro::Task<Result<QCborMap>> WorkspaceServerStorage::uploadAttachment(qint64 entityId, QString entityType,
                                                                       QString filePath, QString sectionKey,
                                                                       QString title) const
{
    using R = Result<QCborMap>;
    const WorkspaceServerStorage self = *this;
    const QString entity = entityType + u':' + QString::number(entityId);
    log(u"UPLOAD -> action=upload_attachment club=%1 user=%2 entity=%3 section=%4 file=%5"_s
            .arg(self.m_clubId)
            .arg(self.m_userId)
            .arg(entity, sectionKey, filePath));

    const auto file = wv::filePart(filePath, QFileInfo(filePath).fileName());
    if (!file)
        co_return R::failure(u"Не удалось открыть файл "_s + QFileInfo(filePath).fileName());

    QList<MultipartField> parts;
    parts.append(wv::textPart(u"action"_s, u"upload_attachment"_s));
    parts.append(wv::textPart(u"club_id"_s, QString::number(self.m_clubId)));
    if (self.m_userId > 0)
        parts.append(wv::textPart(u"user_id"_s, QString::number(self.m_userId)));
    parts.append(wv::textPart(u"entity_type"_s, entityType));
    parts.append(wv::textPart(u"entity_id"_s, QString::number(entityId)));
    parts.append(wv::textPart(u"section_key"_s, sectionKey));
    parts.append(wv::textPart(u"title"_s, title));
    parts.append(*file);
    const QUrl url = self.requestUrl({});
    const HttpResponse response = co_await HttpClient::postMultipart(url, parts, uploadTimeout, HttpRequest::Limit::UntilHead);
    if (!response.hasReply()) {
        log(u"UPLOAD !! entity="_s + entity + u" NETWORK_ERROR="_s + response.errorText);
        log(u"UPLOAD !! stack="_s + noStackTrace);
        co_return R::failure(ApiReply::transportMessage(response));
    }
    const QString text = response.text();
    log(u"UPLOAD <- entity=%1 status=%2 response=%3"_s.arg(entity).arg(response.status).arg(preview(text)));
    if (response.status < 200 || response.status > 299) {
        const QString trimmed = text.trimmed();
        co_return R::failure(u"Workspace upload "_s + QString::number(response.status)
                             + (trimmed.isEmpty() ? QString() : u": "_s + trimmed));
    }
    const auto decoded = OrderedJson::parse(text.toUtf8());
    if (!decoded)
        co_return R::failure(ApiReply::objectFromResponse(response).message());
    if (!decoded->isMap())
        co_return R::failure(u"Некорректный ответ Workspace upload"_s);
    const QCborMap reply = decoded->toMap();
    if (reply.value(u"success"_s).isTrue()) {
        const QCborValue attachment = reply.value(u"attachment"_s);
        const QString attachmentId =
            attachment.isMap() ? json::presentText(attachment.toMap().value(u"id"_s)) : QString();
        log(u"UPLOAD OK entity=%1 attachmentId=%2 debug_id=%3"_s
                .arg(entity, attachmentId, json::presentText(reply.value(u"debug_id"_s))));
        co_return attachment.isMap() ? attachment.toMap() : QCborMap();
    }
    co_return R::failure(json::textOf(json::firstPresent(reply, {u"message", u"error"})).value_or(u"Upload error"_s));
}
