#include "core/utils/pref_utils.h"
#include "platform/sqlite_key_value_store.h"
#include "presentation/club_workspace/zad_staff_access_admin_panel.h"
#include "tests/club_workspace/staff_access_panel_fixture.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace staff_panel_testing;
using testing::click;

namespace {

QCborMap staffRecord(const QString &idKey, const QCborValue &id, const QString &name, const QString &email = {},
                     const QString &role = {})
{
    QCborMap record = testing::map({{idKey, id}, {u"full_name"_s, name}});
    if (!email.isEmpty())
        record.insert(u"email"_s, email);
    if (!role.isEmpty())
        record.insert(u"role"_s, role);
    return record;
}

// Five people (ids 41 to 45) in no order, with a repeat and two records without a usable id.
QList<QCborMap> clubStaff()
{
    return {staffRecord(u"user_id"_s, 43, u"Вера Медведева"_s, u"vera@club.ru"_s, u"doctor"_s),
            staffRecord(u"trainerId"_s, u"41"_s, u"Антон Громов"_s, u"anton@club.ru"_s),
            staffRecord(u"id"_s, 0, u"Никто"_s),
            staffRecord(u"coach_id"_s, 42.9, u"борис Лебедев"_s, u"boris@club.ru"_s, u"assistant"_s),
            staffRecord(u"user_id"_s, 43, u"Вера Повтор"_s),
            staffRecord(u"userId"_s, u"abc"_s, u"Без номера"_s),
            staffRecord(u"user_id"_s, 44, u"Глеб Пустой"_s),
            staffRecord(u"user_id"_s, 45, u"Дарья Сбой"_s, u"darya@club.ru"_s, u"press"_s)};
}

QByteArray accessStatus(const QString &status, const QString &roleCode = u"extra"_s, const QByteArray &teams = "[]")
{
    return R"({"success":true,"access":{"club_id":3,"status":")" + status.toUtf8() + R"(","role_code":")"
           + roleCode.toUtf8() + R"(","staff_key":"SK-1","teams":)" + teams + "}}";
}

// The status replies of clubStaff(): 41 active in U-12, 42 pending, 43 without a key, 44 with an
// empty status, 45 refused.
QByteArray statusOf(qint64 userId)
{
    switch (userId) {
    case 41:
        return accessStatus(u"active"_s, u"main"_s, R"([{"team_id":12,"team_name":"U-12"}])");
    case 42:
        return accessStatus(u"pending"_s, u"assistant"_s);
    case 43:
        return R"({"success":true,"access":null})";
    case 44:
        return accessStatus(QString());
    default:
        return R"({"success":false,"message":"Нет прав на сотрудника"})";
    }
}

// The admin panel for club 3 in a shown host, over the staff access fixture (user 7 signed in,
// scripted server). Status replies come from `status`, keyed by the user id asked for; while
// `holdNext` is above 0 the next replies are held.
struct AdminFixture
{
    AdminFixture()
    {
        f.server.respondWith(endpoint(u"status.php"_s), [this](const testing::RecordedRequest &request) {
            const qint64 userId = testing::orderedBody(request).value(u"user_id"_s).toInteger();
            testing::ScriptedReply reply = json(status(userId));
            reply.held = holdNext > 0;
            holdNext = std::max(0, holdNext - 1);
            return std::optional(reply);
        });
    }

    void open(QList<QCborMap> staff = clubStaff(), int width = 1000, qint64 clubId = 3)
    {
        ZadStaffAccessAdminPanel::Options options;
        options.clubId = clubId;
        options.clubName = u"ФК Север"_s;
        options.staff = std::move(staff);
        options.clubTeams = clubTeams();
        options.onClose = [this] { ++closeCalls; };
        options.onChanged = [this]() -> QCoro::Task<> {
            ++changedCalls;
            statusRequestsWhenChanged = statusRequests();
            co_return;
        };
        panel = new ZadStaffAccessAdminPanel(std::move(options));
        f.host = testing::showInWindow(panel, QSize(width, 800));
    }
    bool waitListed() const
    {
        return QTest::qWaitFor([this] { return panel->findChild<QWidget *>(u"adminListColumn"_s)->isVisibleTo(panel) && !panel->findChild<QWidget *>(u"adminLoading"_s)->isVisibleTo(panel); }, 5000);
    }
    int statusRequests() const { return f.server.requestCount(endpoint(u"status.php"_s)); }
    QStringList requestedUserIds() const
    {
        QStringList ids;
        for (const auto &request : f.server.requests(endpoint(u"status.php"_s)))
            ids << QString::number(testing::orderedBody(request).value(u"user_id"_s).toInteger());
        return ids;
    }
    QWidget *row(qint64 userId) const { return f.find(u"staffAdminRow_%1"_s.arg(userId)); }
    QString rowText(qint64 userId, const QString &label) const
    {
        auto *found = row(userId) ? row(userId)->findChild<QLabel *>(label) : nullptr;
        return found ? found->text() : u"<none>"_s;
    }
    // The user ids of the rows shown, top to bottom.
    QList<qint64> shownRows() const
    {
        QList<qint64> ids;
        for (auto *button : f.find(u"adminRows"_s)->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
            if (button->isVisibleTo(panel))
                ids << button->objectName().section(u'_', 1).toLongLong();
        }
        return ids;
    }
    QString counter(const QString &key) const { return f.text(u"adminCount"_s + key); }

    PanelFixture f;
    std::function<QByteArray(qint64)> status = statusOf;
    int holdNext = 0;
    ZadStaffAccessAdminPanel *panel = nullptr;
    int closeCalls = 0;
    int changedCalls = 0;
    int statusRequestsWhenChanged = -1;
};

} // namespace

// The staff access admin panel: the list of unique staff with their key states, counters,
// filters and search, the selection, both layouts, and loads that overlap.
class ZadStaffAccessAdminPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void listsEachMemberOnceByNameWithKeyState()
    {
        AdminFixture a;
        a.open();
        QVERIFY(a.waitListed());

        QCOMPARE(a.shownRows(), (QList<qint64>{41, 42, 43, 44, 45}));
        QCOMPARE(a.requestedUserIds().mid(0, 5), (QStringList{u"41"_s, u"42"_s, u"43"_s, u"44"_s, u"45"_s}));
        const QCborMap body = testing::orderedBody(a.f.server.requests(endpoint(u"status.php"_s)).first());
        QCOMPARE(body.value(u"actor_user_id"_s).toInteger(), 7);
        QCOMPARE(body.value(u"club_id"_s).toInteger(), 3);
        QCOMPARE(a.rowText(43, u"staffAdminRowName"_s), u"Вера Медведева"_s); // the first record of 43
        QCOMPARE(a.rowText(41, u"staffAdminRowRole"_s), u"Главный тренер · 1 команд(ы)"_s);
        QCOMPARE(a.rowText(42, u"staffAdminRowRole"_s), u"Ассистент · без команды"_s);
        QCOMPARE(a.rowText(43, u"staffAdminRowRole"_s), u"Медик · без команды"_s);
        QCOMPARE(a.rowText(45, u"staffAdminRowRole"_s), u"Пресс-служба · без команды"_s);
        QCOMPARE(a.rowText(44, u"staffAdminRowEmail"_s), u"<none>"_s);

        const QStringList states{u"Активен"_s, u"Ожидает активации"_s, u"Без ключа"_s, u"Без ключа"_s, u"Ошибка"_s};
        for (int i = 0; i < states.size(); ++i)
            QCOMPARE(a.rowText(41 + i, u"staffAdminRowStatus"_s), states[i]);
        // An empty status shows "Без ключа" but only a member without a record counts as one.
        QCOMPARE(a.counter(u"Total"_s), u"5"_s);
        QCOMPARE(a.counter(u"Active"_s), u"1"_s);
        QCOMPARE(a.counter(u"Pending"_s), u"1"_s);
        QCOMPARE(a.counter(u"None"_s), u"1"_s);

        QCOMPARE(a.f.text(u"adminSubtitle"_s), u"ФК Север · все команды"_s);
        QCOMPARE(a.f.text(u"adminDetailsName"_s), u"Антон Громов"_s); // the first by name
        QVERIFY(a.f.find(u"zadStaffAccessPanel"_s));

        click(a.row(45));
        QCOMPARE(a.f.text(u"adminDetailsName"_s), u"Дарья Сбой"_s);
        QCOMPARE(a.f.text(u"adminMemberError"_s), u"Нет прав на сотрудника"_s);
        click(a.f.find(u"adminClose"_s));
        QCOMPARE(a.closeCalls, 1);
    }

    void filterAndSearchHideRowsButNotCounters_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::newRow("all") << u"all"_s << QString() << QList<qint64>{41, 42, 43, 44, 45};
        QTest::newRow("active") << u"active"_s << QString() << QList<qint64>{41};
        QTest::newRow("pending") << u"pending"_s << QString() << QList<qint64>{42};
        QTest::newRow("no key leaves the empty status out") << u"none"_s << QString() << QList<qint64>{43};
        QTest::newRow("revoked") << u"revoked"_s << QString() << QList<qint64>{};
        QTest::newRow("team name") << u"all"_s << u"u-12"_s << QList<qint64>{41};
        QTest::newRow("role title") << u"all"_s << u"  МЕДИК "_s << QList<qint64>{43};
        QTest::newRow("e-mail") << u"all"_s << u"BORIS@"_s << QList<qint64>{42};
        QTest::newRow("name with a filter") << u"pending"_s << u"антон"_s << QList<qint64>{};
    }
    void filterAndSearchHideRowsButNotCounters()
    {
        QFETCH(QString, chip);
        QFETCH(QString, search);
        QFETCH(QList<qint64>, shown);
        AdminFixture a;
        a.open();
        QVERIFY(a.waitListed());
        click(a.f.find(u"adminFilter_"_s + chip));
        testing::typeInto(a.f.find<QLineEdit>(u"adminSearchInput"_s), search);

        QCOMPARE(a.shownRows(), shown);
        QCOMPARE(a.panel->findChild<QWidget *>(u"adminEmpty"_s)->isVisibleTo(a.panel), shown.isEmpty());
        QCOMPARE(a.counter(u"Total"_s), u"5"_s);
        QCOMPARE(a.counter(u"Active"_s), u"1"_s);
        // The wide layout keeps showing the selected member even when the list hides him.
        QCOMPARE(a.f.text(u"adminDetailsName"_s), u"Антон Громов"_s);

        if (!search.isEmpty()) {
            click(a.f.find(u"adminSearchClear"_s));
            QCOMPARE(a.f.find<QLineEdit>(u"adminSearchInput"_s)->text(), QString());
            QVERIFY(a.panel->findChild<QWidget *>(u"adminSearchClear"_s)->isHidden());
        }
    }

    void emptyStaffShowsNothingToChoose()
    {
        AdminFixture a;
        a.open({});
        QVERIFY(a.waitListed());
        QVERIFY(a.panel->findChild<QWidget *>(u"adminEmpty"_s)->isVisibleTo(a.panel));
        QCOMPARE(a.f.text(u"adminNoSelection"_s), u"Выберите сотрудника"_s);
        QCOMPARE(a.counter(u"Total"_s), u"0"_s);
        QCOMPARE(a.counter(u"None"_s), u"0"_s);
    }

    void withoutClubOrActingUserNothingIsAsked()
    {
        AdminFixture noClub;
        noClub.open(clubStaff(), 1000, 0);
        QVERIFY(noClub.waitListed());
        QCOMPARE(noClub.statusRequests(), 0);
        QCOMPARE(noClub.rowText(41, u"staffAdminRowStatus"_s), u"Проверка"_s);

        AdminFixture noUser;
        noUser.f.prefs.store().remove(PrefUtils::prefixed(u"userId"));
        noUser.open();
        QVERIFY(noUser.waitListed());
        QCOMPARE(noUser.f.text(u"adminLoadError"_s), u"Не найден клубный аккаунт."_s);
        QCOMPARE(noUser.rowText(41, u"staffAdminRowStatus"_s), u"Проверка"_s);
    }

    void selectionSurvivesRefresh()
    {
        AdminFixture a;
        a.open();
        QVERIFY(a.waitListed());
        click(a.row(43));
        a.status = [](qint64 userId) { return userId == 43 ? accessStatus(u"revoked"_s) : statusOf(userId); };
        click(a.f.find(u"adminRefresh"_s));
        QVERIFY(a.waitListed());
        QTRY_COMPARE(a.rowText(43, u"staffAdminRowStatus"_s), u"Отозван"_s);
        QCOMPARE(a.f.text(u"adminDetailsName"_s), u"Вера Медведева"_s);
        QVERIFY(a.f.find<QAbstractButton>(u"staffAdminRow_43"_s)->isChecked());
        QVERIFY(!a.f.find<QAbstractButton>(u"staffAdminRow_41"_s)->isChecked());
    }

    void keyChangeAsksForThatMemberBeforeTellingTheEmbedder()
    {
        AdminFixture a;
        a.f.server.on(endpoint(u"manage.php"_s), json(R"({"success":true,"message":"Ключ отправлен"})"));
        a.open();
        QVERIFY(a.waitListed());
        QTRY_VERIFY(a.f.find(u"resendKeyAction"_s));
        const int before = a.statusRequests();
        a.status = [](qint64 userId) { return userId == 41 ? accessStatus(u"revoked"_s) : statusOf(userId); };
        click(a.f.find(u"resendKeyAction"_s));
        QTRY_COMPARE(a.changedCalls, 1);
        QVERIFY(a.statusRequestsWhenChanged > before);
        QVERIFY(a.requestedUserIds().mid(before).contains(u"41"_s));
        QVERIFY(!a.requestedUserIds().mid(before).contains(u"42"_s));
        QCOMPARE(a.rowText(41, u"staffAdminRowStatus"_s), u"Отозван"_s);
        QCOMPARE(a.counter(u"Active"_s), u"0"_s);
    }

    void replacedMemberIsLoaded()
    {
        AdminFixture a;
        a.open({staffRecord(u"user_id"_s, 41, u"Антон"_s), staffRecord(u"user_id"_s, 42, u"Борис"_s)});
        QVERIFY(a.waitListed());

        // Same people, a new name: redrawn without asking again.
        const int before = a.statusRequests();
        a.panel->setStaff({staffRecord(u"user_id"_s, 41, u"Антон Громов"_s), staffRecord(u"user_id"_s, 42, u"Борис"_s)});
        QCOMPARE(a.rowText(41, u"staffAdminRowName"_s), u"Антон Громов"_s);
        QCOMPARE(a.statusRequests(), before);

        // One member replaced by another, the length unchanged.
        a.panel->setStaff({staffRecord(u"user_id"_s, 41, u"Антон"_s), staffRecord(u"user_id"_s, 43, u"Вера"_s)});
        QVERIFY(a.waitListed());
        QTRY_COMPARE(a.rowText(43, u"staffAdminRowStatus"_s), u"Без ключа"_s);
        QVERIFY(!a.row(42));
        QVERIFY(a.requestedUserIds().mid(before).contains(u"43"_s));
    }

    // A load that began earlier but ends later must not undo a newer load (which knows a
    // newcomer) nor a member's status asked again since.
    void staleLoadChangesNothing()
    {
        AdminFixture a;
        a.f.server.on(endpoint(u"manage.php"_s), json(R"({"success":true,"message":"Ключ отправлен"})"));
        a.open({staffRecord(u"user_id"_s, 41, u"Антон"_s)});
        QVERIFY(a.waitListed());

        a.status = [](qint64) { return accessStatus(u"pending"_s); }; // what the stale load will say
        a.holdNext = 1;
        click(a.f.find(u"adminRefresh"_s));
        QTRY_COMPARE(a.f.server.heldCount(), 1);

        a.status = statusOf;
        a.panel->setStaff({staffRecord(u"user_id"_s, 41, u"Антон"_s), staffRecord(u"user_id"_s, 42, u"Борис"_s)});
        QVERIFY(a.waitListed());
        QTRY_COMPARE(a.rowText(42, u"staffAdminRowStatus"_s), u"Ожидает активации"_s);
        QTRY_VERIFY(a.f.find(u"resendKeyAction"_s));
        a.status = [](qint64 userId) { return userId == 41 ? accessStatus(u"revoked"_s) : statusOf(userId); };
        click(a.f.find(u"resendKeyAction"_s));
        QTRY_COMPARE(a.changedCalls, 1);
        QCOMPARE(a.rowText(41, u"staffAdminRowStatus"_s), u"Отозван"_s);

        a.f.server.releaseHeld();
        QCOMPARE(a.f.server.heldCount(), 0);
        // Opening 42 asks the server once more; its answer comes after the stale one, which has
        // then been read.
        click(a.row(42));
        const auto embeddedStatus = [&a] {
            QWidget *chip = a.f.find(u"staffAccessStatusChip"_s);
            return chip ? chip->property("statusLabel").toString() : QString();
        };
        QTRY_COMPARE(embeddedStatus(), u"Ожидает ключ"_s);
        QCOMPARE(a.rowText(41, u"staffAdminRowStatus"_s), u"Отозван"_s);
        QCOMPARE(a.rowText(42, u"staffAdminRowStatus"_s), u"Ожидает активации"_s);
        QCOMPARE(a.counter(u"Pending"_s), u"1"_s);
    }

    void layoutFollowsOwnWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("639 one at a time") << 639 << false;
        QTest::newRow("640 side by side") << 640 << true;
    }
    void layoutFollowsOwnWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        AdminFixture a;
        a.open(clubStaff(), width);
        QVERIFY(a.waitListed());
        QCOMPARE(a.panel->width(), width);
        QWidget *list = a.panel->findChild<QWidget *>(u"adminListColumn"_s);
        QWidget *details = a.panel->findChild<QWidget *>(u"adminDetails"_s);
        QVERIFY(list->isVisibleTo(a.panel));
        QCOMPARE(details->isVisibleTo(a.panel), sideBySide);
        if (sideBySide) {
            QCOMPARE(list->width(), 300); // 40 % of 640 is below the least width
            QVERIFY(!a.panel->findChild<QWidget *>(u"adminBackToList"_s)->isVisibleTo(a.panel));
            return;
        }
        click(a.row(42));
        QVERIFY(details->isVisibleTo(a.panel));
        QVERIFY(!list->isVisibleTo(a.panel));
        QCOMPARE(a.f.text(u"adminDetailsName"_s), u"борис Лебедев"_s);
        click(a.f.find(u"adminBackToList"_s));
        QVERIFY(list->isVisibleTo(a.panel));
        QVERIFY(!details->isVisibleTo(a.panel));
    }
};

VELMORANDA_TEST(ZadStaffAccessAdminPanelTest)

#include "zad_staff_access_admin_panel_test.moc"
