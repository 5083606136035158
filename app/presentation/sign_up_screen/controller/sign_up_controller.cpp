#include "presentation/sign_up_screen/controller/sign_up_controller.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/result.h"
#include "core/services/push_service.h"
#include "core/utils/pref_utils.h"
#include "core/utils/validation_functions.h"
#include "toolkit/clock.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

#include <QCborMap>
#include <QDebug>
#include <QVariantMap>
#include <QWidget>

#include <qcoro/qcorotimer.h>

using namespace std::chrono_literals;

namespace {

const QString registerOperation = QStringLiteral("register.php");
const QString registerClubOperation = QStringLiteral("register_club.php");
const char *const homeContainerRoute = "/home_container_screen";
const char *const myProfileRoute = "/my_profile_screen";

const QString errorTitle = QStringLiteral("Ошибка");
const QString registrationErrorTitle = QStringLiteral("Ошибка регистрации");
const QString storeFailure = QStringLiteral("Не удалось сохранить данные входа");

// How long the closing club dialog is given before the page behind it goes.
constexpr std::chrono::milliseconds dialogCloseDelay{300};

// The text form read as a whole number; 0 for none, a real, or any other text.
qint64 wholeNumberOf(const QCborValue &value)
{
    return json::wholeByText(value).value_or(0);
}

// The reply's "message", or `fallback` when it has none worth showing.
QString messageOr(const QCborMap &reply, const QString &fallback)
{
    const QString message = json::presentText(reply.value(QStringLiteral("message")));
    return message.trimmed().isEmpty() ? fallback : message;
}

bool isAccepted(const QCborMap &reply)
{
    const QCborValue status = reply.value(QStringLiteral("status"));
    return status.isString() && status.toString() == u"success";
}

toolkit::SnackBarStyle longNotice()
{
    toolkit::SnackBarStyle style;
    style.duration = 5s;
    return style;
}

toolkit::SnackBarStyle longNoticeAtBottom()
{
    toolkit::SnackBarStyle style = longNotice();
    style.position = toolkit::SnackBarStyle::Position::Bottom;
    style.margin = 12;
    return style;
}

void showNotice(QWidget *window, const QString &title, const QString &message,
                const toolkit::SnackBarStyle &style = {})
{
    if (window)
        toolkit::SnackBar::show(window, title, message, style);
    else
        qDebug().noquote() << "[SIGN_UP] no window for the notice:" << title << "/" << message;
}

// One turn of the event loop, so that what was closed has been repainted away. QCoro's own
// timer wait, not a wait on the timeout signal: that signal is private, and awaiting it hands
// its slot a null reference to the private tag.
QCoro::Task<> nextEventLoopTurn()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// Push messaging for the new account; the registration goes on whatever happens here.
QCoro::Task<> startPush(qint64 userId)
{
    const Result<PushService *> service = PushService::instance();
    if (!service.ok()) {
        qDebug().noquote() << "[SIGN_UP] push messaging not started:" << service.error();
        co_return;
    }
    const Status started = co_await service.value()->init(userId);
    if (!started.ok())
        qDebug().noquote() << "[SIGN_UP] push messaging not started:" << started.error();
}

// The request bodies, keys in the server's order.
QByteArray registrationBody(const QString &firstName, const QString &lastName, const QString &email,
                            const QString &password, const QString &role)
{
    QCborMap body;
    body.insert(QStringLiteral("first_name"), firstName);
    body.insert(QStringLiteral("last_name"), lastName);
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    body.insert(QStringLiteral("role"), role);
    return OrderedJson::write(body);
}

QByteArray clubRegistrationBody(const QString &clubName, const QString &description, const QString &address,
                                const QString &email, const QString &password)
{
    QCborMap body;
    body.insert(QStringLiteral("club_name"), clubName);
    body.insert(QStringLiteral("club_description"), description);
    body.insert(QStringLiteral("club_address"), address);
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    body.insert(QStringLiteral("role"), QStringLiteral("club"));
    return OrderedJson::write(body);
}

// The new club account's id: the "user" record's id, else "user_id", else "id"; 0 when none
// is a whole number.
qint64 extractUserId(const QCborMap &reply)
{
    const QCborValue user = reply.value(QStringLiteral("user"));
    if (user.isMap()) {
        const qint64 id = wholeNumberOf(user.toMap().value(QStringLiteral("id")));
        if (id > 0)
            return id;
    }
    return wholeNumberOf(json::firstPresent(reply, {u"user_id", u"id"}));
}

// An error's text without a leading "Exception: ".
QString cleanError(const QString &error)
{
    static const QString prefix = QStringLiteral("Exception: ");
    return error.startsWith(prefix) ? error.mid(prefix.size()) : error;
}

// The session that an accepted person registration grants; `chosenRole` stands in for a role
// the reply leaves out. Fails when the reply names no usable user id.
Result<UserSession> registrationSession(const QCborMap &reply, const QString &chosenRole)
{
    const QCborValue userValue = reply.value(QStringLiteral("user"));
    const QCborMap user = userValue.isMap() ? userValue.toMap() : QCborMap();
    UserSession session;
    session.userId = wholeNumberOf(user.value(QStringLiteral("id")));
    // Without an id the new account cannot be signed in: the caller writes no session.
    if (session.userId < 1)
        return Result<UserSession>::failure(
            QStringLiteral("Аккаунт создан, но сервер не вернул user_id. Войдите с e-mail и паролем."));
    session.role = json::textOf(user.value(QStringLiteral("role"))).value_or(chosenRole);
    session.firstName = json::presentText(user.value(QStringLiteral("first_name")));
    session.lastName = json::presentText(user.value(QStringLiteral("last_name")));
    session.email = json::presentText(user.value(QStringLiteral("email")));
    return session;
}

// Posts a registration body to an operation under the API base. Gives the reply's JSON object
// (empty when the body is none) for HTTP 200, or the failure: the reason there was no reply, or
// "HTTP <status>: <message>".
QCoro::Task<Result<QCborMap>> post(QString operation, QByteArray body)
{
    HttpRequest request;
    request.method = "POST";
    request.url = Endpoints::api(operation);
    request.headers = {{"Content-Type", "application/json; charset=UTF-8"}, {"Accept", "application/json"}};
    request.body = std::move(body);
    request.timeout = SignUpController::requestTimeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));

    if (!response.hasReply()) {
        qDebug().noquote() << "[SIGN_UP]" << operation << "failed:" << response.errorText;
        co_return Result<QCborMap>::failure(ApiReply::transportMessage(response));
    }
    // Only the shape is checked here: the registration reads its own "status", and a body that
    // is not an object reads as a reply without one.
    const QCborMap reply = ApiReply::objectFromResponse(response).object();
    if (response.status != 200) {
        qDebug().noquote() << "[SIGN_UP]" << operation << "answered HTTP" << response.status;
        co_return Result<QCborMap>::failure(QStringLiteral("HTTP %1: %2").arg(
            QString::number(response.status), messageOr(reply, QStringLiteral("Ошибка сервера"))));
    }
    co_return reply;
}

} // namespace

SignUpController::SignUpController(QObject *parent)
    : QObject(parent)
    , m_firstNameController(new toolkit::Observable<QString>(QString(), this))
    , m_lastNameController(new toolkit::Observable<QString>(QString(), this))
    , m_emailController(new toolkit::Observable<QString>(QString(), this))
    , m_passwordController(new toolkit::Observable<QString>(QString(), this))
    , m_isPasswordHidden(new toolkit::Observable<bool>(true, this))
    , m_selectedRole(new toolkit::Observable<QString>(QString(), this))
    , m_clubNameController(new toolkit::Observable<QString>(QString(), this))
    , m_clubDescriptionController(new toolkit::Observable<QString>(QString(), this))
    , m_clubAddressController(new toolkit::Observable<QString>(QString(), this))
    , m_clubEmailController(new toolkit::Observable<QString>(QString(), this))
    , m_clubPasswordController(new toolkit::Observable<QString>(QString(), this))
    , m_isClubPasswordHidden(new toolkit::Observable<bool>(true, this))
    , m_clubTermsAccepted(new toolkit::Observable<bool>(false, this))
    , m_isLoading(new toolkit::Observable<bool>(false, this))
{
}

// The texts and flags are children of the controller and go with it.
SignUpController::~SignUpController() = default;

void SignUpController::setView(QWidget *view)
{
    m_view = view;
}

void SignUpController::setOpenDialog(QWidget *dialog)
{
    m_openDialog = dialog;
}

void SignUpController::notify(const QString &title, const QString &message)
{
    showNotice(m_view ? m_view->window() : nullptr, title, message);
}

QString SignUpController::getApiRole(const QString &label)
{
    const QString value = label.trimmed();
    const QString code = value.toLower();
    for (const QStringView known : {u"coach", u"player", u"parent", u"user", u"club"}) {
        if (code == known)
            return code;
    }
    // The form's labels count only as written; in another letter case they are unknown.
    if (value == u"Тренер")
        return QStringLiteral("coach");
    if (value == u"Игрок")
        return QStringLiteral("player");
    if (value == u"Родитель")
        return QStringLiteral("parent");
    if (value == u"Пользователь")
        return QStringLiteral("user");
    if (value == u"Клуб")
        return QStringLiteral("club");
    return QStringLiteral("coach");
}

QCoro::Task<bool> SignUpController::registerUser()
{
    if (m_isLoading->value())
        co_return false;
    const QString firstName = m_firstNameController->value().trimmed();
    const QString lastName = m_lastNameController->value().trimmed();
    const QString email = m_emailController->value().trimmed();
    const QString password = m_passwordController->value().trimmed();
    if (firstName.isEmpty() || lastName.isEmpty() || email.isEmpty() || password.isEmpty()) {
        notify(errorTitle, QStringLiteral("Заполните все поля"));
        co_return false;
    }
    if (!isValidEmail(email)) {
        notify(errorTitle, QStringLiteral("Введите корректный e-mail"));
        co_return false;
    }
    if (password.size() < minimumPasswordLength) {
        notify(errorTitle, QStringLiteral("Пароль должен быть минимум 6 символов"));
        co_return false;
    }

    m_isLoading->set(true);
    QPointer guard(this);
    // The page may go while the request is out; the notices and the navigation still have
    // their window.
    const QPointer<QWidget> window = m_view ? m_view->window() : nullptr;
    const QPointer<toolkit::Navigator> navigator = toolkit::Navigator::of(m_view);
    const QString role = getApiRole(m_selectedRole->value());

    const Result<QCborMap> reply =
        co_await post(registerOperation, registrationBody(firstName, lastName, email, password, role));

    bool registered = false;
    if (!reply.ok()) {
        showNotice(window, registrationErrorTitle, cleanError(reply.error()), longNotice());
    } else if (!isAccepted(reply.value())) {
        showNotice(window, errorTitle, messageOr(reply.value(), QStringLiteral("Неизвестная ошибка")));
    } else {
        const Result<UserSession> session = registrationSession(reply.value(), role);
        // One write: the previous session is replaced whole, or stays whole.
        const bool stored = session.ok() && PrefUtils::startSession(session.value());
        if (!stored) {
            const QString why = session.ok() ? storeFailure : session.error();
            qDebug().noquote() << "[SIGN_UP] registration accepted, no session stored:" << why;
            showNotice(window, registrationErrorTitle, cleanError(why), longNotice());
        } else {
            PrefUtilsInstanceCompat::init();
            registered = true;
            showNotice(window, QStringLiteral("Успех"), QStringLiteral("Регистрация прошла успешно"));
            // The home tab takes the new user on to the personal cabinet. Replacing the routes
            // releases this controller.
            if (navigator)
                navigator->offAllNamed(QString::fromLatin1(homeContainerRoute), QVariantMap{{QStringLiteral("tab"), 0}});
        }
    }
    if (guard)
        m_isLoading->set(false);
    co_return registered;
}

QCoro::Task<bool> SignUpController::submitClubApplication()
{
    if (m_isLoading->value())
        co_return false;
    const QString clubName = m_clubNameController->value().trimmed();
    const QString description = m_clubDescriptionController->value().trimmed();
    const QString address = m_clubAddressController->value().trimmed();
    const QString email = m_clubEmailController->value().trimmed();
    const QString password = m_clubPasswordController->value().trimmed();
    if (clubName.isEmpty() || description.isEmpty() || address.isEmpty() || email.isEmpty() || password.isEmpty()) {
        notify(errorTitle, QStringLiteral("Заполните все поля заявки"));
        co_return false;
    }
    if (!isValidEmail(email)) {
        notify(errorTitle, QStringLiteral("Введите корректный e-mail"));
        co_return false;
    }
    if (password.size() < minimumPasswordLength) {
        notify(errorTitle, QStringLiteral("Пароль должен быть минимум 6 символов"));
        co_return false;
    }
    if (!m_clubTermsAccepted->value()) {
        notify(QStringLiteral("Требуется согласие"), QStringLiteral("Подтвердите Условия и Политику"));
        co_return false;
    }

    m_isLoading->set(true);
    QPointer guard(this);
    const QPointer<QWidget> window = m_view ? m_view->window() : nullptr;
    const QPointer<toolkit::Navigator> navigator = toolkit::Navigator::of(m_view);

    const Result<QCborMap> reply = co_await post(
        registerClubOperation, clubRegistrationBody(clubName, description, address, email, password));

    QString failure;
    if (!reply.ok()) {
        failure = reply.error();
    } else if (!isAccepted(reply.value())) {
        showNotice(window, errorTitle, messageOr(reply.value(), QStringLiteral("Не удалось создать заявку клуба")));
        if (guard)
            m_isLoading->set(false);
        co_return false;
    } else if (const qint64 userId = extractUserId(reply.value()); userId < 1) {
        failure = QStringLiteral("Клуб создан, но сервер не вернул user_id");
    } else {
        // One write: the previous session is replaced whole, or stays whole, and the dialog
        // stays open with its input when the store refuses.
        const UserSession session{userId, QStringLiteral("club"), clubName, QString(), email};
        if (!PrefUtils::startSession(session)) {
            qDebug().noquote() << "[SIGN_UP] club registration accepted, no session stored";
            failure = storeFailure;
        } else {
            PrefUtilsInstanceCompat::init();
            if (guard && m_openDialog) {
                m_openDialog->close();
                co_await toolkit::Clock::instance().sleep(dialogCloseDelay);
                co_await nextEventLoopTurn();
            }
            // The flag stays set until the page is replaced: the registration form is in
            // reach again once the dialog is gone, and must not send while this one ends.
            co_await startPush(userId);
            if (navigator)
                navigator->offAllNamed(QString::fromLatin1(myProfileRoute), {}, toolkit::PageTransition::Default);
            if (guard)
                m_isLoading->set(false);
            co_return true;
        }
    }

    if (guard) {
        showNotice(window, errorTitle, cleanError(failure), longNoticeAtBottom());
        m_isLoading->set(false);
    }
    co_return false;
}

void SignUpController::resetClubForm()
{
    m_clubNameController->set(QString());
    m_clubDescriptionController->set(QString());
    m_clubAddressController->set(QString());
    m_clubEmailController->set(QString());
    m_clubPasswordController->set(QString());
    m_isClubPasswordHidden->set(true);
    m_clubTermsAccepted->set(false);
}
