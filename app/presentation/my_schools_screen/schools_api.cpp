#include "presentation/my_schools_screen/schools_api.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"

#include <QCborArray>
#include <QDebug>

using namespace Qt::StringLiterals;

namespace {

constexpr auto tag = "[SCHOOLS]";

// The reply's JSON object, whatever its status; nothing when no reply or no object came.
std::optional<QCborMap> replyObject(const HttpResponse &response)
{
    return response.hasReply() ? json::parseObject(response.body) : std::nullopt;
}

// "Сетевая ошибка: " with the HTTP layer's text for an exchange that brought no JSON object.
QString networkError(const HttpResponse &response)
{
    return u"Сетевая ошибка: "_s + ApiReply::objectFromResponse(response).message();
}

// A text of the reply to show, or `fallback` when it has none.
QString replyText(const QCborMap &reply, QStringView key, const QString &fallback)
{
    const QCborValue value = reply.value(key);
    return value.isString() && !value.toString().isEmpty() ? value.toString() : fallback;
}

QCoro::Task<Result<QList<QCborMap>>> fetchList(QUrl url, QueryItems query, QString failureText)
{
    const HttpResponse response = co_await HttpClient::get(url, std::move(query), SchoolsApi::timeLimit);
    const std::optional<QCborValue> document = response.hasReply() ? OrderedJson::parse(response.body) : std::nullopt;
    if (response.status != 200 || !document || !document->isArray()) {
        qDebug().noquote() << tag << url.path() << "failed:"
                           << (response.hasReply() ? u"status %1"_s.arg(response.status) : response.errorText);
        co_return Result<QList<QCborMap>>::failure(failureText);
    }
    QList<QCborMap> records;
    for (const QCborValue &item : document->toArray()) {
        if (item.isMap() && SchoolsApi::recordId(item.toMap()))
            records << item.toMap();
    }
    co_return records;
}

} // namespace

std::optional<qint64> SchoolsApi::recordId(const QCborMap &record)
{
    return json::wholeByText(record.value(u"id"_s));
}

QCoro::Task<Result<QList<QCborMap>>> SchoolsApi::fetchSchools(qint64 trainerId)
{
    return fetchList(Endpoints::api(u"get_schools_by_trainer.php"), {{u"trainer_id"_s, QString::number(trainerId)}},
                     u"Ошибка при загрузке школ"_s);
}

QCoro::Task<Result<QList<QCborMap>>> SchoolsApi::fetchClasses(qint64 schoolId)
{
    return fetchList(Endpoints::api(u"get_classes_by_school.php"), {{u"school_id"_s, QString::number(schoolId)}},
                     u"Не удалось получить классы"_s);
}

QCoro::Task<Status> SchoolsApi::addSchool(SchoolDraft school, qint64 trainerId)
{
    QCborMap body;
    body.insert(u"name"_s, school.name);
    body.insert(u"address"_s, school.address);
    body.insert(u"description"_s, school.description);
    body.insert(u"sport_type"_s, school.sportType);
    body.insert(u"trainer_id"_s, trainerId);
    const HttpResponse response = co_await HttpClient::postJson(Endpoints::api(u"add_school.php"), body, timeLimit);
    const std::optional<QCborMap> reply = replyObject(response);
    if (!reply)
        co_return Status::failure(networkError(response));
    if (reply->value(u"success"_s).isTrue())
        co_return success();
    co_return Status::failure(replyText(*reply, u"error", u"Не удалось добавить школу"_s));
}

QCoro::Task<Status> SchoolsApi::updateSchool(QString schoolId, SchoolDraft school)
{
    // Built before the co_await: GCC 12 cannot keep a braced list alive across it.
    const QueryItems fields{{u"school_id"_s, schoolId},
                            {u"name"_s, school.name},
                            {u"sport_type"_s, school.sportType},
                            {u"address"_s, school.address},
                            {u"description"_s, school.description}};
    const HttpResponse response = co_await HttpClient::postForm(Endpoints::api(u"update_school.php"), fields, timeLimit);
    const std::optional<QCborMap> reply = replyObject(response);
    if (response.status != 200 || !reply) {
        qDebug().noquote() << tag << "update failed:"
                           << (response.hasReply() ? u"status %1"_s.arg(response.status) : response.errorText);
        co_return Status::failure(u"Ошибка при обновлении школы"_s);
    }
    if (reply->value(u"success"_s).isTrue())
        co_return success();
    co_return Status::failure(replyText(*reply, u"message", u"Ошибка"_s));
}

QCoro::Task<Status> SchoolsApi::addStudent(StudentDraft student, qint64 schoolId, qint64 classId)
{
    QCborMap body;
    body.insert(u"first_name"_s, student.firstName);
    body.insert(u"last_name"_s, student.lastName);
    body.insert(u"birth_date"_s, student.birthDate);
    body.insert(u"parent_email"_s, student.parentEmail);
    body.insert(u"student_email"_s, student.studentEmail);
    body.insert(u"school_id"_s, schoolId);
    body.insert(u"class_id"_s, classId);
    const HttpResponse response = co_await HttpClient::postJson(Endpoints::api(u"add_student.php"), body, timeLimit);
    if (response.hasReply() && response.status != 200)
        co_return Status::failure(u"Ошибка сервера: "_s + QString::number(response.status));
    const std::optional<QCborMap> reply = replyObject(response);
    if (!reply)
        co_return Status::failure(networkError(response));
    const QCborValue status = reply->value(u"status"_s);
    if (status.isString() && status.toString() == u"success")
        co_return success();
    co_return Status::failure(replyText(*reply, u"message", u"Не удалось добавить ученика"_s));
}
