#include "core/services/api_service.h"

#include "core/json/ordered_json.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/utils/pref_utils.h"

#include <QCborMap>
#include <QDebug>

using namespace Qt::StringLiterals;

QCoro::Task<bool> ApiService::addClass(QString name, qint64 schoolId, QString sportType)
{
    const std::optional<qint64> trainerId = PrefUtils::getUserId();
    if (!trainerId || *trainerId <= 0) {
        qDebug().noquote() << "[SCHOOLS]" << "addClass: no signed-in user, nothing sent";
        co_return false;
    }
    QCborMap body;
    body.insert(u"name"_s, name);
    body.insert(u"sport_type"_s, sportType);
    body.insert(u"school_id"_s, schoolId);
    body.insert(u"trainer_id"_s, *trainerId);
    const HttpResponse response = co_await HttpClient::postJson(Endpoints::api(u"add_class.php"),
                                                                body, std::chrono::seconds(10));
    if (!response.hasReply()) {
        qDebug().noquote() << u"❗ Ошибка addClass: "_s + response.errorText;
        co_return false;
    }
    const std::optional<QCborValue> reply = OrderedJson::parse(response.body);
    if (!reply) {
        qDebug().noquote() << u"❗ Ошибка addClass: the reply is not JSON, status "_s + QString::number(response.status);
        co_return false;
    }
    qDebug().noquote() << u"🔁 Ответ сервера (addClass): "_s + QString::fromUtf8(OrderedJson::write(*reply));
    co_return response.status == 200 && reply->isMap() && reply->toMap().value(u"success"_s).isTrue();
}
