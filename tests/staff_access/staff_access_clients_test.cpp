#include "core/json/ordered_json.h"
#include "core/staff_access/staff_access_service.h"
#include "core/staff_access/staff_team_roles_api.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using testing::ScriptedReply;

namespace {

QString path(const QString &endpoint)
{
    return u"/api/staff_access/"_s + endpoint;
}

QString compact(const QCborMap &map)
{
    return QString::fromUtf8(OrderedJson::write(map));
}

const QStringList serviceEndpoints{u"my_status.php"_s, u"status.php"_s, u"manage.php"_s, u"password.php"_s,
                                   u"lookup.php"_s};
const QStringList teamRolesEndpoints{u"manage.php"_s, u"scope.php"_s, u"invite.php"_s};

// One call of `StaffAccessService` per endpoint, with fixed arguments.
QCoro::Task<QCborMap> callService(const QString &endpoint)
{
    if (endpoint == u"my_status.php")
        return StaffAccessService::loadMyStatus(7);
    if (endpoint == u"status.php")
        return StaffAccessService::loadManagedStatus(7, 3, 41);
    if (endpoint == u"manage.php")
        return StaffAccessService::manage(StaffAccessService::KeyAction::Reissue, 7, 3, u"extra"_s, 41);
    if (endpoint == u"password.php")
        return StaffAccessService::reissuePassword(7, 3, 41);
    return StaffAccessService::lookup(7, 3, u"coach@example.org"_s);
}

StaffInvitation invitation()
{
    return {u"new.coach@example.org"_s, u"Анна"_s, u"Петрова"_s, u"Start-Pass-77"_s, u"goalkeeper"_s, {15, 12},
            {{15, u"goalkeeper"_s}, {12, u"main"_s}}};
}

// One call of `StaffTeamRolesApi` per endpoint, with fixed arguments.
QCoro::Task<QCborMap> callTeamRoles(const QString &endpoint)
{
    if (endpoint == u"manage.php")
        return StaffTeamRolesApi::manage(7, 3, u"main"_s, 41, {12}, {{12, u"main"_s}});
    if (endpoint == u"scope.php")
        return StaffTeamRolesApi::updateScope(7, 3, u"extra"_s, 41, {12}, {{12, u"extra"_s}});
    return StaffTeamRolesApi::invite(7, 3, invitation());
}

QCborMap finish(QCoro::Task<QCborMap> &&task)
{
    return *testing::finishTask(std::move(task));
}

ScriptedReply json(const char *body, int status = 200)
{
    return ScriptedReply::raw(body, "application/json; charset=utf-8", status);
}

// Where the scripted redirects point; no request may arrive there.
const QString redirectTarget = u"/api/staff_access/elsewhere.php"_s;

// A redirect on the same server whose body is the endpoint's answer.
ScriptedReply redirectWithJson(const char *body)
{
    ScriptedReply reply = json(body, 302);
    reply.headers = {{"Location", redirectTarget.toUtf8()}};
    return reply;
}

// The table of replies both clients read, with what each makes of it.
struct TransportCase
{
    const char *name;
    ScriptedReply reply;
    QString service;   // what StaffAccessService answers
    QString teamRoles; // what StaffTeamRolesApi answers
};

QList<TransportCase> transportCases()
{
    const QString unreadable = uR"({"success":false,"message":"Сервер вернул некорректный ответ"})"_s;
    const QString notAnObject = uR"({"success":false,"message":"Некорректный ответ API"})"_s;
    return {
        {"success", json(R"({"success":true,"access":{"status":"active","rating":12.0}})"),
         uR"({"success":true,"access":{"status":"active","rating":12.0}})"_s,
         uR"({"success":true,"access":{"status":"active","rating":12.0}})"_s},
        {"refusal with message", json(R"({"success":false,"message":"Нет прав на клуб"})"),
         uR"({"success":false,"message":"Нет прав на клуб"})"_s, uR"({"success":false,"message":"Нет прав на клуб"})"_s},
        {"refusal without message", json(R"({"success":false})"), uR"({"success":false})"_s, uR"({"success":false})"_s},
        {"302 with json", redirectWithJson(R"({"success":true,"message":"Перемещено"})"),
         uR"({"success":false,"message":"Перемещено","http_status":302})"_s,
         uR"({"success":true,"message":"Перемещено"})"_s},
        {"500 with only a message", json(R"({"message":"Сбой базы"})", 500),
         uR"({"message":"Сбой базы","success":false,"http_status":500})"_s,
         uR"({"message":"Сбой базы","success":false,"http_status":500})"_s},
        {"500 whose body says success", json(R"({"success":true,"message":"x"})", 500),
         uR"({"success":false,"message":"x","http_status":500})"_s,
         uR"({"success":false,"message":"x","http_status":500})"_s},
        {"404 with a json list", json("[1,2]", 404),
         uR"({"success":false,"message":"Сервер вернул некорректный ответ","http_status":404})"_s,
         uR"({"success":false,"message":"Некорректный ответ API","http_status":404})"_s},
        {"html page", ScriptedReply::html(200), unreadable,
         uR"({"success":false,"message":"Ошибка связи: Сервер вернул некорректный ответ"})"_s},
        {"html error page 502", ScriptedReply::html(502),
         uR"({"success":false,"message":"Сервер вернул некорректный ответ","http_status":502})"_s,
         uR"({"success":false,"message":"Ошибка связи: Сервер вернул некорректный ответ"})"_s},
        {"json list", json(R"([{"success":true}])"), unreadable, notAnObject},
        {"json text", json(R"("ok")"), unreadable, notAnObject},
        {"broken json", json(R"({"success": tru)"), unreadable,
         uR"({"success":false,"message":"Ошибка связи: Сервер вернул некорректный ответ"})"_s},
        {"empty body", json(""), unreadable, uR"({"success":false,"message":"Ошибка связи: Сервер вернул пустой ответ"})"_s},
        {"dropped connection", ScriptedReply::drop(),
         uR"({"success":false,"message":"Ошибка подключения: Ошибка сети. Проверьте подключение к интернету"})"_s,
         uR"({"success":false,"message":"Ошибка связи: Ошибка сети. Проверьте подключение к интернету"})"_s},
    };
}

} // namespace

class StaffAccessClientsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testing::ScriptedHttpServer> m_server;
    std::unique_ptr<testing::TemporaryEndpoints> m_endpoints;

    void addTransportRows(const QStringList &endpoints, bool teamRoles)
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("expected");
        for (const QString &endpoint : endpoints) {
            for (const TransportCase &row : transportCases()) {
                QTest::addRow("%s %s", qPrintable(endpoint), row.name)
                    << endpoint << row.reply << (teamRoles ? row.teamRoles : row.service);
            }
        }
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<testing::ScriptedHttpServer>();
        m_endpoints = std::make_unique<testing::TemporaryEndpoints>();
        m_endpoints->pointAt(m_server->baseUrl());
    }

    void cleanup()
    {
        m_endpoints.reset();
        m_server.reset();
    }

    void serviceReadsEveryReplyAsARecord_data() { addTransportRows(serviceEndpoints, false); }

    void serviceReadsEveryReplyAsARecord()
    {
        QFETCH(QString, endpoint);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, expected);
        m_server->on(path(endpoint), reply);
        QCOMPARE(compact(finish(callService(endpoint))), expected);
        QCOMPARE(m_server->requestCount(redirectTarget), 0);
    }

    void teamRolesReadEveryReplyAsARecord_data() { addTransportRows(teamRolesEndpoints, true); }

    void teamRolesReadEveryReplyAsARecord()
    {
        QFETCH(QString, endpoint);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, expected);
        m_server->on(path(endpoint), reply);
        QCOMPARE(compact(finish(callTeamRoles(endpoint))), expected);
        QCOMPARE(m_server->requestCount(redirectTarget), 0);
    }

    void aStallEndsAfterEighteenSeconds_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("teamRoles");
        QTest::addColumn<QString>("expected");
        const QString service = u"Ошибка подключения: Сервер не ответил вовремя. Попробуйте ещё раз"_s;
        const QString teamRoles = u"Ошибка связи: Сервер не ответил вовремя. Попробуйте ещё раз"_s;
        for (const QString &endpoint : serviceEndpoints)
            QTest::addRow("service %s", qPrintable(endpoint)) << endpoint << false << service;
        for (const QString &endpoint : teamRolesEndpoints)
            QTest::addRow("team roles %s", qPrintable(endpoint)) << endpoint << true << teamRoles;
    }

    void aStallEndsAfterEighteenSeconds()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, teamRoles);
        QFETCH(QString, expected);
        testing::ManualClock clock;
        m_server->on(path(endpoint), ScriptedReply::stall());

        std::optional<QCborMap> reply;
        QCoro::connect(teamRoles ? callTeamRoles(endpoint) : callService(endpoint), this,
                       [&reply](QCborMap result) { reply = std::move(result); });
        QTRY_COMPARE(m_server->requestCount(path(endpoint)), 1);

        clock.advance(17900ms); // 17.9 s: still waiting
        QVERIFY(!reply);
        clock.advance(200ms); // 18.1 s: given up
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(compact(*reply), compact(testing::map({{u"success"_s, false}, {u"message"_s, expected}})));
    }

    void serviceRequestsCarryTheirFieldsInOrder_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("body");
        QTest::newRow("my_status.php") << u"my_status.php"_s << uR"({"user_id":7})"_s;
        QTest::newRow("status.php") << u"status.php"_s << uR"({"club_id":3,"user_id":41,"actor_user_id":7})"_s;
        QTest::newRow("manage.php")
            << u"manage.php"_s << uR"({"action":"reissue","club_id":3,"user_id":41,"actor_user_id":7,"profile":"extra"})"_s;
        QTest::newRow("password.php") << u"password.php"_s << uR"({"club_id":3,"user_id":41,"actor_user_id":7})"_s;
        QTest::newRow("lookup.php")
            << u"lookup.php"_s << uR"({"club_id":3,"actor_user_id":7,"email":"coach@example.org"})"_s;
    }

    void serviceRequestsCarryTheirFieldsInOrder()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, body);
        m_server->on(path(endpoint), json(R"({"success":true})"));
        finish(callService(endpoint));
        const testing::RecordedRequest request = m_server->lastRequest(path(endpoint));
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(compact(testing::orderedBody(request)), body);
    }

    void keyActionsSendTheirNames_data()
    {
        QTest::addColumn<StaffAccessService::KeyAction>("action");
        QTest::addColumn<QString>("name");
        QTest::newRow("resend") << StaffAccessService::KeyAction::Resend << u"resend"_s;
        QTest::newRow("reissue") << StaffAccessService::KeyAction::Reissue << u"reissue"_s;
        QTest::newRow("revoke") << StaffAccessService::KeyAction::Revoke << u"revoke"_s;
    }

    void keyActionsSendTheirNames()
    {
        QFETCH(StaffAccessService::KeyAction, action);
        QFETCH(QString, name);
        m_server->on(path(u"manage.php"_s), json(R"({"success":true})"));
        finish(StaffAccessService::manage(action, 7, 3, u"doctor"_s, 41));
        const QCborMap body = testing::orderedBody(m_server->lastRequest(path(u"manage.php"_s)));
        QCOMPARE(body.value(u"action"_s).toString(), name);
        QCOMPARE(body.value(u"profile"_s).toString(), u"doctor"_s);
    }

    void teamRolesRequestsCarryTheirScopeInOrder_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("body");
        QTest::newRow("manage.php issues")
            << u"manage.php"_s
            << uR"({"action":"issue","club_id":3,"user_id":41,"actor_user_id":7,"profile":"main","team_ids":[12],"team_profiles":{"12":"main"}})"_s;
        QTest::newRow("scope.php")
            << u"scope.php"_s
            << uR"({"club_id":3,"user_id":41,"actor_user_id":7,"profile":"extra","team_ids":[12],"team_profiles":{"12":"extra"}})"_s;
        QTest::newRow("invite.php keeps the caller's team order")
            << u"invite.php"_s
            << uR"({"club_id":3,"actor_user_id":7,"email":"new.coach@example.org","first_name":"Анна","last_name":"Петрова","password":"Start-Pass-77","profile":"goalkeeper","team_ids":[15,12],"team_profiles":{"12":"main","15":"goalkeeper"}})"_s;
    }

    void teamRolesRequestsCarryTheirScopeInOrder()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, body);
        m_server->on(path(endpoint), json(R"({"success":true})"));
        finish(callTeamRoles(endpoint));
        const testing::RecordedRequest request = m_server->lastRequest(path(endpoint));
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(compact(testing::orderedBody(request)), body);
    }

    void teamProfilesAreKeyedByTheIdsAsText_data()
    {
        QTest::addColumn<StaffTeamRoles>("roles");
        QTest::addColumn<QString>("profiles");
        QTest::newRow("team 12 main") << StaffTeamRoles{{12, u"main"_s}} << uR"({"12":"main"})"_s;
        QTest::newRow("teams 12 and 15") << StaffTeamRoles{{15, u"doctor"_s}, {12, u"main"_s}}
                                         << uR"({"12":"main","15":"doctor"})"_s;
        QTest::newRow("no roles") << StaffTeamRoles{} << u"{}"_s;
    }

    void teamProfilesAreKeyedByTheIdsAsText()
    {
        QFETCH(StaffTeamRoles, roles);
        QFETCH(QString, profiles);
        m_server->on(path(u"scope.php"_s), json(R"({"success":true})"));
        finish(StaffTeamRolesApi::updateScope(7, 3, u"extra"_s, 41, roles.keys(), roles));
        const QCborValue sent = testing::orderedBody(m_server->lastRequest(path(u"scope.php"_s))).value(u"team_profiles"_s);
        QVERIFY(sent.isMap());
        QCOMPARE(compact(sent.toMap()), profiles);
    }

    void noPasswordOrKeyReachesTheLog()
    {
        const QString password = u"Start-Pass-77"_s;
        const QString temporary = u"Tmp-Secret-4410"_s;
        const QString staffKey = u"SK-9F3A-77QX"_s;
        const QByteArray secrets = QStringLiteral(R"({"success":true,"temporary_password":"%1","staff_key":"%2"})")
                                       .arg(temporary, staffKey).toUtf8();
        testing::LogCapture log(testing::LogCapture::Lines::Every);
        for (const int status : {200, 302, 500}) {
            for (const QString &endpoint : {u"password.php"_s, u"invite.php"_s, u"lookup.php"_s})
                m_server->on(path(endpoint), json(secrets.constData(), status));
            finish(StaffAccessService::reissuePassword(7, 3, 41));
            finish(StaffAccessService::lookup(7, 3, u"coach@example.org"_s));
            finish(StaffTeamRolesApi::invite(7, 3, invitation()));
        }
        m_server->on(path(u"invite.php"_s), ScriptedReply::drop());
        finish(StaffTeamRolesApi::invite(7, 3, invitation()));

        QVERIFY(!log.matching(u"/api/staff_access/invite.php"_s).isEmpty()); // the exchanges were logged
        QVERIFY(!log.matching(u"[STAFF_ACCESS]"_s).isEmpty());
        for (const QString &secret : {password, temporary, staffKey})
            QVERIFY2(log.matching(secret).isEmpty(), qPrintable(log.matching(secret).join(u'\n')));
    }
};

VELMORANDA_TEST(StaffAccessClientsTest)

#include "staff_access_clients_test.moc"
