#include "core/personal_workspace/personal_workspace_os_service.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/workspace_os/workspace_values.h"

#include <QCborArray>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

using json::isPresent;
using json::textForm;

namespace {

constexpr auto formTimeout = 25s;
constexpr auto uploadTimeout = 180s;

QUrl scriptUrl(QStringView script)
{
    return Endpoints::api(QString(u"personal_workspace_os/"_s + script.toString()));
}

QCborMap failure(const QString &message)
{
    QCborMap map;
    map.insert(u"success"_s, false);
    map.insert(u"message"_s, message);
    return map;
}

// The reply read from its first "{": PHP warnings in front of the JSON are skipped.
QCborMap decodeBody(const QString &raw)
{
    const QString text = raw.trimmed();
    const qsizetype brace = text.indexOf(u'{');
    if (brace < 0)
        return failure(u"Некорректный ответ сервера"_s);
    const auto value = OrderedJson::parse(text.mid(brace).toUtf8());
    if (!value || !value->isMap())
        return failure(u"Не удалось разобрать ответ сервера"_s);
    return value->toMap();
}

QCborMap withStatus(QCborMap reply, int status, bool markStatus)
{
    reply.insert(u"success"_s, false);
    if (markStatus)
        reply.insert(u"http_status"_s, status);
    return reply;
}

QCoro::Task<QCborMap> postForm(QString script, QueryItems fields)
{
    const HttpResponse response = co_await HttpClient::postForm(scriptUrl(script), fields, formTimeout);
    if (!response.hasReply())
        co_return failure(u"Ошибка соединения: "_s + ApiReply::transportMessage(response));
    const QCborMap reply = decodeBody(QString::fromUtf8(response.body));
    if (response.isHttpSuccess())
        co_return reply;
    co_return withStatus(reply, response.status, true);
}

void addParent(QueryItems &fields, std::optional<qint64> parentId)
{
    if (parentId && *parentId > 0)
        fields.append({u"parent_id"_s, QString::number(*parentId)});
}

} // namespace

QCoro::Task<Result<QList<QCborMap>>> PersonalWorkspaceOsService::list(QString category, qint64 userId,
                                                                      std::optional<qint64> parentId)
{
    using R = Result<QList<QCborMap>>;
    if (userId < 1)
        co_return QList<QCborMap>();
    QueryItems fields{{u"user_id"_s, QString::number(userId)}, {u"category"_s, category}};
    addParent(fields, parentId);
    const QCborMap reply = co_await postForm(u"list.php"_s, fields);
    const QCborValue items = reply.value(u"items"_s);
    if (reply.value(u"success"_s).isTrue() && items.isArray()) {
        QList<QCborMap> result;
        for (const QCborValue &item : items.toArray()) {
            if (item.isMap())
                result.append(item.toMap());
        }
        co_return result;
    }
    const QCborValue message = reply.value(u"message"_s);
    co_return R::failure(isPresent(message) ? textForm(message) : u"Не удалось загрузить Velmoranda OS"_s);
}

QCoro::Task<QCborMap> PersonalWorkspaceOsService::createFolder(QString category, QString name,
                                                               std::optional<qint64> parentId, qint64 userId)
{
    QueryItems fields{{u"user_id"_s, QString::number(userId)},
                      {u"category"_s, category},
                      {u"name"_s, name}};
    addParent(fields, parentId);
    co_return co_await postForm(u"create_folder.php"_s, fields);
}

QCoro::Task<QCborMap> PersonalWorkspaceOsService::saveDocument(QString category, QString content, QString name,
                                                               qint64 userId, qint64 id, std::optional<qint64> parentId)
{
    QueryItems fields{{u"user_id"_s, QString::number(userId)},
                      {u"category"_s, category},
                      {u"name"_s, name},
                      {u"content"_s, content}};
    if (id > 0)
        fields.append({u"id"_s, QString::number(id)});
    addParent(fields, parentId);
    co_return co_await postForm(u"save_document.php"_s, fields);
}

QCoro::Task<QCborMap> PersonalWorkspaceOsService::rename(qint64 id, QString name, qint64 userId)
{
    const QueryItems fields{{u"user_id"_s, QString::number(userId)}, {u"id"_s, QString::number(id)}, {u"name"_s, name}};
    co_return co_await postForm(u"rename.php"_s, fields);
}

QCoro::Task<QCborMap> PersonalWorkspaceOsService::deleteItem(qint64 id, qint64 userId)
{
    const QueryItems fields{{u"user_id"_s, QString::number(userId)}, {u"id"_s, QString::number(id)}};
    co_return co_await postForm(u"delete.php"_s, fields);
}

QCoro::Task<QCborMap> PersonalWorkspaceOsService::uploadFile(QString category, QString filePath,
                                                             std::optional<qint64> parentId, qint64 userId,
                                                             QString filename)
{
    const QString prefix = u"Ошибка загрузки файла: "_s;
    const QString partName = filename.isEmpty() ? QFileInfo(filePath).fileName() : filename;
    const auto file = workspace_values::filePart(filePath, partName);
    if (!file)
        co_return failure(prefix + u"не удалось прочитать файл"_s);

    QList<MultipartField> parts;
    parts.append(workspace_values::textPart(u"user_id"_s, QString::number(userId)));
    parts.append(workspace_values::textPart(u"category"_s, category));
    if (parentId && *parentId > 0)
        parts.append(workspace_values::textPart(u"parent_id"_s, QString::number(*parentId)));
    parts.append(*file);
    const HttpResponse response = co_await HttpClient::postMultipart(scriptUrl(u"upload.php"), parts, uploadTimeout,
                                                                      HttpRequest::Limit::UntilHead);
    if (!response.hasReply())
        co_return failure(prefix + ApiReply::transportMessage(response));
    const QCborMap reply = decodeBody(QString::fromUtf8(response.body));
    if (response.isHttpSuccess())
        co_return reply;
    co_return withStatus(reply, response.status, false);
}

QCoro::Task<Result<QList<QCborMap>>> PersonalWorkspaceOsService::listRecursive(qint64 userId)
{
    using R = Result<QList<QCborMap>>;
    QList<QCborMap> result;
    if (userId < 1)
        co_return result;

    struct Entry
    {
        QCborValue parentId; // null for the root
        QString parentTitle;
    };
    QList<Entry> queue{{QCborValue(nullptr), u"Схемы"_s}};
    QSet<qint64> seen;
    while (!queue.isEmpty()) {
        const Entry entry = queue.takeFirst();
        const std::optional<qint64> parentId = json::integer(entry.parentId);
        const QString parentTitle = entry.parentTitle.trimmed();
        const R items = co_await list(u"schemes"_s, userId,
                                      parentId && *parentId >= 1 ? parentId : std::nullopt);
        if (!items)
            co_return R::failure(items.error());
        for (QCborMap item : *items) {
            const QCborValue kind = item.value(u"kind"_s);
            const std::optional<qint64> folderId = json::integer(item.value(u"id"_s));
            const QCborValue name = item.value(u"name"_s);
            item.insert(u"_workspace_parent_id"_s, entry.parentId);
            item.insert(u"_workspace_parent_title"_s, parentTitle);
            result.append(item);
            if (isPresent(kind) && textForm(kind) == u"folder" && folderId && *folderId >= 1
                && !seen.contains(*folderId)) {
                seen.insert(*folderId);
                queue.append({QCborValue(*folderId),
                              isPresent(name) ? textForm(name).trimmed() : parentTitle});
            }
        }
    }
    co_return result;
}

std::optional<QCborMap> PersonalWorkspaceOsService::decodeDocumentContent(const QCborMap &item)
{
    const QCborValue content = item.value(u"content"_s);
    const QString text = isPresent(content) ? textForm(content).trimmed() : QString();
    if (text.isEmpty())
        return std::nullopt;
    return json::parseObject(text.toUtf8());
}
