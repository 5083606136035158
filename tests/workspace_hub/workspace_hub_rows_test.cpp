#include "core/json/json_value.h"
#include "presentation/workspace_hub/workspace_hub_staff_access.h"
#include "presentation/workspace_hub/workspace_hub_texts.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_hub/hub_fixture.h"

#include <QTest>

namespace {

QCborMap row(const QByteArray &json)
{
    return json::parseStrictUtf8Object(json).value();
}

// Noon local time; the suite also runs in a zone far from Moscow.
const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::LocalTime);

} // namespace

class WorkspaceHubRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gateStates_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("pending");
        QTest::newRow("active needing activation") << QByteArray(R"({"status":"Active","requires_activation":"1"})")
                                                   << int(AccessGateState::Pending) << true;
        QTest::newRow("active past expiry") << QByteArray(R"({"status":"active","expires_at":"2020-01-01 00:00:00"})")
                                            << int(AccessGateState::Active) << false;
        QTest::newRow("pending and expired") << QByteArray(R"({"status":"pending","expired":true})")
                                             << int(AccessGateState::Expired) << false;
        QTest::newRow("revoked needing activation") << QByteArray(R"({"status":"revoked","requires_activation":true})")
                                                    << int(AccessGateState::Revoked) << false;
        QTest::newRow("empty status") << QByteArray(R"({"status":""})") << int(AccessGateState::Unavailable) << false;
        QTest::newRow("expired five minutes ago") << QByteArray(R"({"status":"pending","expires_at":"2026-03-10 11:55:00"})")
                                                  << int(AccessGateState::Expired) << false;
        QTest::newRow("expires in five minutes") << QByteArray(R"({"status":"pending","expires_at":"2026-03-10 12:05"})")
                                                 << int(AccessGateState::Pending) << true;
        QTest::newRow("date only, today") << QByteArray(R"({"status":"pending","expires_at":"2026-03-10"})")
                                          << int(AccessGateState::Expired) << false;
        QTest::newRow("unparsable expiry") << QByteArray(R"({"status":"pending","expires_at":"скоро"})")
                                           << int(AccessGateState::Pending) << true;
    }

    void gateStates()
    {
        QFETCH(QByteArray, json);
        const WorkspaceHubStaffAccess access(row(json));
        QCOMPARE(int(access.gateState(now)), HUB_FETCH(int, state));
        QCOMPARE(access.isPending(now), HUB_FETCH(bool, pending));
    }

    void rolesAndTitles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("roleTitle");
        QTest::addColumn<QString>("cardTitle");
        QTest::newRow("unknown code") << QByteArray(R"({"role_code":"goalkeeper"})") << QStringLiteral("Тренер")
                                      << QStringLiteral("Кабинет тренера");
        QTest::newRow("own role title") << QByteArray(R"({"role_code":"MAIN","role_title":"Тренер вратарей"})")
                                        << QStringLiteral("Тренер вратарей") << QStringLiteral("Кабинет главного тренера");
        QTest::newRow("profile alias") << QByteArray(R"({"profile":"doctor"})") << QStringLiteral("Медик")
                                       << QStringLiteral("Кабинет медика");
        QTest::newRow("esports streamer") << QByteArray(R"({"role":"esports_streamer"})")
                                          << QStringLiteral("Видео / стрим Esports") << QStringLiteral("Esports · видео / стрим");
    }

    void rolesAndTitles()
    {
        QFETCH(QByteArray, json);
        const WorkspaceHubStaffAccess access(row(json));
        QCOMPARE(access.roleTitle(), HUB_FETCH(QString, roleTitle));
        QCOMPARE(access.cardTitle(), HUB_FETCH(QString, cardTitle));
    }

    void clubNamesAndSubtitles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("clubName");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("hubSubtitle");
        QTest::newRow("four teams") << QByteArray(R"({"club_id":5,"club_name":"Альфа","role_code":"assistant","teams":[{"team_name":"A"},{"name":"B"},{"team_name":"C"},{"team_name":"D"}]})")
                                    << QStringLiteral("Брендовое имя") << QStringLiteral("Альфа · A, B +2")
                                    << QStringLiteral("Ассистент · A, B +2");
        QTest::newRow("no teams, unnamed club 12") << QByteArray(R"({"club_id":12})") << QStringLiteral("Клуб #12")
                                                   << QStringLiteral("Клуб #12 · команды не назначены")
                                                   << QStringLiteral("Тренер · команды пока не назначены");
        QTest::newRow("no club") << QByteArray(R"({"club_name":"null","scopes":[{"name":"U-9"}]})")
                                 << QStringLiteral("Рабочий клуб") << QStringLiteral("Клуб · U-9")
                                 << QStringLiteral("Тренер · U-9");
    }

    void clubNamesAndSubtitles()
    {
        QFETCH(QByteArray, json);
        StaffClubBranding branding;
        branding.names.insert(5, QStringLiteral(" Брендовое имя "));
        const WorkspaceHubStaffAccess access(row(json), &branding);
        QCOMPARE(access.clubName(), HUB_FETCH(QString, clubName));
        QCOMPARE(access.subtitle(), HUB_FETCH(QString, subtitle));
        QCOMPARE(access.hubSubtitle(), HUB_FETCH(QString, hubSubtitle));
    }

    void esportsRowsUseTheirOwnTeamsAndAthletes()
    {
        const WorkspaceHubStaffAccess access(row(
            R"({"module":"Киберспорт","teams":[{"id":1}],"esports_teams":[{"id":21}],"athlete_ids":[5,"7",{"athlete_id":9},0,5]})"));
        QVERIFY(access.isEsports());
        QCOMPARE(access.teamIds(), (QList<qint64>{21}));
        QCOMPARE(access.esportsAthleteIds(), (QList<qint64>{5, 7, 9}));
        QVERIFY(WorkspaceHubStaffAccess(row(R"({"role_code":"esports_coach"})")).isEsports());
        QVERIFY(!WorkspaceHubStaffAccess(row(R"({"workspace_type":"club"})")).isEsports());
    }

    void cardsAndTextsPerRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("esportsActive");
        QTest::addColumn<bool>("assignedTeam");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("roleLine");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("hint");
        QTest::newRow("club, esports off") << QStringLiteral("club") << false << false
            << QStringList{QStringLiteral("Мой профиль"), QStringLiteral("Клубный кабинет")} << QStringLiteral("Клуб")
            << QStringLiteral("Выберите клубный кабинет или личный профиль. Киберспорт можно подключить в настройках клуба.")
            << QStringLiteral("Velmoranda Esports не показывается в HUB, пока клуб явно не подключит киберспортивное направление.");
        QTest::newRow("club, esports on") << QStringLiteral("club") << true << false
            << QStringList{QStringLiteral("Мой профиль"), QStringLiteral("Клубный кабинет"), QStringLiteral("Velmoranda Esports")}
            << QStringLiteral("Клуб") << QStringLiteral("Выберите клубный кабинет, Velmoranda Esports или личный профиль.")
            << QStringLiteral("Киберспорт подключён как отдельное направление клуба. Команды создаются уже внутри Velmoranda Esports.");
        QTest::newRow("coach with team") << QStringLiteral("coach") << false << true
            << QStringList{QStringLiteral("Мой профиль"), QStringLiteral("Мой кабинет тренера")} << QStringLiteral("Тренер · U-12")
            << QStringLiteral("Выберите «Мой кабинет тренера» или личный профиль.")
            << QStringLiteral("Тренеру доступна назначенная рабочая зона и личный профиль.");
        QTest::newRow("coach without team") << QStringLiteral("coach") << false << false
            << QStringList{QStringLiteral("Мой профиль")} << QStringLiteral("Тренер")
            << QStringLiteral("Личный профиль доступен. Кабинет тренера появится после назначения команды.")
            << QStringLiteral("Доступные разделы определяются ролью и разрешениями аккаунта.");
        QTest::newRow("esports player") << QStringLiteral("esports_player") << false << false
            << QStringList{QStringLiteral("Мой профиль"), QStringLiteral("Velmoranda Esports")} << QStringLiteral("Киберспортсмен")
            << QStringLiteral("Откройте Velmoranda Esports или личный профиль.")
            << QStringLiteral("Velmoranda Esports — отдельная рабочая зона. Футбольный состав, GPS и футбольные метрики здесь не используются.");
        QTest::newRow("player") << QStringLiteral("игрок") << false << false
            << QStringList{QStringLiteral("Мой профиль"), QStringLiteral("Центр игрока"), QStringLiteral("Моя команда")}
            << QStringLiteral("Игрок · U-12") << QStringLiteral("Выберите свой профиль или команду.")
            << QStringLiteral("«Мой профиль» содержит личные модули и социальную часть, а «Моя команда» — привязанную команду.");
        QTest::newRow("parent") << QStringLiteral("Parent") << false << false << QStringList{QStringLiteral("Мой профиль")}
            << QStringLiteral("Родитель") << QStringLiteral("Откройте родительский кабинет или добавьте доступ по Parent Key.")
            << QStringLiteral("Parent Key добавляет связь с ребёнком. Уже подключённые дети не мешают добавить второй или следующий ключ.");
        QTest::newRow("no role") << QString() << false << false << QStringList{QStringLiteral("Мой профиль")}
            << QStringLiteral("Velmoranda") << QStringLiteral("Продолжите работу в личном профиле.")
            << QStringLiteral("Доступные разделы определяются ролью и разрешениями аккаунта.");
    }

    void cardsAndTextsPerRole()
    {
        WorkspaceHubData data;
        data.role = HUB_FETCH(QString, role);
        data.esportsDirectionActive = HUB_FETCH(bool, esportsActive);
        data.hasAssignedTeam = HUB_FETCH(bool, assignedTeam);
        data.teamName = QStringLiteral(" U-12 ");
        namespace texts = workspace_hub_texts;
        QStringList cards{texts::profileCard(data).title};
        for (const auto &card : {texts::clubCabinetCard(data), texts::workspaceCard(data), texts::pressCard(data),
                                 texts::esportsCard(data), texts::playerTeamCard(data)}) {
            if (card)
                cards << card->title;
        }
        QCOMPARE(cards, HUB_FETCH(QStringList, cards));
        QCOMPARE(texts::accountRoleLine(data, now), HUB_FETCH(QString, roleLine));
        QCOMPARE(texts::choiceSubtitle(data), HUB_FETCH(QString, subtitle));
        QCOMPARE(texts::accessHint(data), HUB_FETCH(QString, hint));
        QCOMPARE(texts::showsTrainerNoTeamNotice(data), data.roleOf().isCoach() && !data.hasAssignedTeam);
    }

    void staffModeHidesTheRoleCardsAndCountsRows()
    {
        WorkspaceHubData data;
        data.role = QStringLiteral("player");
        data.hasStaffAccess = true;
        data.staffAccesses = {row(R"({"status":"active"})"), row(R"({"status":"active"})"), row(R"({"status":"pending"})"),
                              row(R"({"status":"revoked"})"), row(R"({"status":"pending","expired":1})")};
        namespace texts = workspace_hub_texts;
        QVERIFY(!texts::workspaceCard(data));
        QVERIFY(texts::playerTeamCard(data));
        QCOMPARE(texts::accountRoleLine(data, now), QStringLiteral("2 активн. · 1 ожидают ключ · 1 отозван"));
        QCOMPARE(texts::staffClubHeader(data)->title, QStringLiteral("Рабочие клубы · 2"));
        data.staffAccesses = {row(R"({"status":"pending"})")};
        QVERIFY(!texts::staffClubHeader(data));
    }

    void pressCardSubtitle_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("one") << 1 << QStringLiteral("Альфа · U-10 · только пресс-лента, свои новости и разрешённые команды");
        QTest::newRow("three") << 3 << QStringLiteral("3 команд · только пресс-лента, свои новости и разрешённые команды");
    }

    void pressCardSubtitle()
    {
        WorkspaceHubData data;
        QFETCH(int, count);
        for (int i = 0; i < count; ++i)
            data.pressAssignments << row(R"({"club_name":"Альфа","teamName":"U-10"})");
        QCOMPARE(workspace_hub_texts::pressCard(data)->subtitle, HUB_FETCH(QString, subtitle));
    }
};

VELMORANDA_TEST(WorkspaceHubRowsTest)
#include "workspace_hub_rows_test.moc"
