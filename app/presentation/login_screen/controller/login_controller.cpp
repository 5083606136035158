#include "presentation/login_screen/controller/login_controller.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/services/push_service.h"
#include "core/utils/pref_utils.h"
#include "core/utils/validation_functions.h"

#include <QCborMap>
#include <QDebug>

namespace {

const QString invalidCredentials = QStringLiteral("Неверный логин или пароль");
const QString noUserId = QStringLiteral("Не удалось получить ID пользователя");
const QString emptyFields = QStringLiteral("Пожалуйста, заполните все поля");

QString connectionError(const QString &why)
{
    return QStringLiteral("Ошибка подключения: ") + why;
}

// The reason given for a reply of another shape than the login's (a "message" that is not a
// text, a "user" that is not an object).
QString unexpectedShape()
{
    return ApiReply::messageFor(ApiReply::Failure::NotObject);
}

// The user id: the text form read as a whole number. A real (12.0 included), a text that is
// not a whole number, or an id below 1 gives none.
std::optional<qint64> userIdOf(const QCborValue &value)
{
    const std::optional<qint64> id = json::wholeByText(value);
    return id && *id >= 1 ? id : std::nullopt;
}

QCoro::Task<> startPush(qint64 userId)
{
    const Result<PushService *> service = PushService::instance();
    if (!service.ok()) {
        qDebug().noquote() << QStringLiteral("❌ PUSH INIT ERROR: ") + service.error();
        co_return;
    }
    const Status started = co_await service.value()->init(userId);
    if (started.ok())
        qDebug().noquote() << QStringLiteral("✅ PUSH INIT DONE");
    else
        qDebug().noquote() << QStringLiteral("❌ PUSH INIT ERROR: ") + started.error();
}

} // namespace

LoginController::LoginController(QObject *parent)
    : QObject(parent)
    , m_identifierController(new toolkit::Observable<QString>(QString(), this))
    , m_passwordController(new toolkit::Observable<QString>(QString(), this))
{
}

LoginController::~LoginController() = default;

QString LoginController::validateIdentifier(const QString &text)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return QStringLiteral("Введите email или логин.");
    const bool looksLikeEmail = value.contains(u'@');
    if (looksLikeEmail && !isValidEmail(value))
        return QStringLiteral("Введите корректный email.");
    if (looksLikeEmail || value.size() >= 3)
        return QString();
    return QStringLiteral("Логин должен содержать не менее 3 символов.");
}

QString LoginController::validatePassword(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Введите пароль.") : QString();
}

QByteArray LoginController::requestBody(const QString &identifier, const QString &password)
{
    QCborMap body;
    body.insert(QStringLiteral("identifier"), identifier);
    body.insert(QStringLiteral("email"), identifier);
    body.insert(QStringLiteral("password"), password);
    return OrderedJson::write(body);
}

Result<UserSession> LoginController::readReply(const HttpResponse &response)
{
    using Outcome = Result<UserSession>;
    // The login takes 200 alone; any other status, 2xx included, is the server's error.
    if (response.hasReply() && response.status != 200)
        return Outcome::failure(QStringLiteral("Ошибка сервера: %1").arg(response.status));
    const ApiReply checked = ApiReply::objectFromResponse(response);
    if (!checked.ok())
        return Outcome::failure(connectionError(checked.message()));
    const QCborMap &reply = checked.object();

    const QCborValue status = reply.value(QStringLiteral("status"));
    const QCborValue user = reply.value(QStringLiteral("user"));
    if (!(status.isString() && status.toString() == u"success") || !json::isPresent(user)) {
        const QCborValue message = reply.value(QStringLiteral("message"));
        if (!json::isPresent(message))
            return Outcome::failure(invalidCredentials);
        if (!message.isString())
            return Outcome::failure(connectionError(unexpectedShape()));
        const QString text = message.toString().trimmed();
        return Outcome::failure(text.isEmpty() ? invalidCredentials : text);
    }
    if (!user.isMap())
        return Outcome::failure(connectionError(unexpectedShape()));

    const QCborMap record = user.toMap();
    const std::optional<qint64> id = userIdOf(record.value(QStringLiteral("id")));
    if (!id)
        return Outcome::failure(noUserId);

    UserSession session;
    session.userId = *id;
    session.role = json::presentText(record.value(QStringLiteral("role"))).trimmed();
    session.firstName = json::presentText(record.value(QStringLiteral("first_name")));
    session.lastName = json::presentText(record.value(QStringLiteral("last_name")));
    session.email = json::presentText(record.value(QStringLiteral("email")));
    return session;
}

QCoro::Task<Result<qint64>> LoginController::signIn(QString identifier, QString password)
{
    identifier = identifier.trimmed();
    password = password.trimmed();
    if (identifier.isEmpty() || password.isEmpty())
        co_return Result<qint64>::failure(emptyFields);

    HttpRequest request;
    request.method = "POST";
    request.url = Endpoints::api(u"login.php");
    request.headers = {{"Content-Type", "application/json"}};
    request.body = requestBody(identifier, password);
    request.timeout = requestTimeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));

    const Result<UserSession> session = readReply(response);
    if (!session.ok()) {
        qDebug().noquote() << "[LOGIN] sign-in failed:" << session.error();
        co_return Result<qint64>::failure(session.error());
    }
    // The whole session goes in one write: the previous one is replaced entirely or not at all.
    if (!PrefUtils::startSession(session.value())) {
        qDebug().noquote() << "[LOGIN] the session could not be stored";
        co_return Result<qint64>::failure(connectionError(QStringLiteral("не удалось сохранить данные входа")));
    }

    const qint64 userId = session.value().userId;
    qDebug().noquote() << QStringLiteral("✅ LOGIN SUCCESS userId=%1 -> init push").arg(userId);
    co_await startPush(userId);
    co_return Result<qint64>(userId);
}
