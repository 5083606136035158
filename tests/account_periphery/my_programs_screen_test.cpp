#include "tests/account_periphery/periphery_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>

using namespace std::chrono_literals;
using periphery_testing::RouteFixture;
using testing::ScriptedReply;

namespace {

const QString programsPath = QStringLiteral("/api/get_training_programs.php");

bool shown(const RouteFixture &fixture, const QString &name)
{
    auto *widget = fixture.find(name);
    return widget && widget->isVisible();
}

} // namespace

class MyProgramsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheProgramsOfTheCoach()
    {
        RouteFixture fixture;
        fixture.storeUserId(42);
        fixture.server.on(programsPath, ScriptedReply::raw(R"({"status":"success","programs":[
            {"title":"Скорость","description":"6 недель"},{"title":"Сила"}]})"));
        fixture.open(QStringLiteral("/myProgramsScreen"));
        QTRY_VERIFY(shown(fixture, QStringLiteral("programsList")));
        auto *list = fixture.find<QListWidget>(QStringLiteral("programsList"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("Скорость"));
        QCOMPARE(list->item(0)->data(Qt::UserRole + 1).toString(), QStringLiteral("6 недель"));
        QCOMPARE(list->item(1)->data(Qt::UserRole + 1).toString(), QString());
        const auto request = fixture.server.lastRequest(programsPath);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        const QCborMap body = testing::orderedBody(request);
        QCOMPARE(testing::keysOf(body), QStringList{QStringLiteral("coach_id")});
        QVERIFY(body.value(QStringLiteral("coach_id")).isInteger());
        QCOMPARE(body.value(QStringLiteral("coach_id")).toInteger(), 42);
    }

    void repliesWithoutProgramsShowNotFound_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty list") << QByteArray(R"({"status":"success","programs":[]})");
        QTest::newRow("status error") << QByteArray(R"({"status":"error","message":"нет"})");
        QTest::newRow("success false") << QByteArray(R"({"success":false})");
        QTest::newRow("status ok is not success") << QByteArray(R"({"status":"ok","programs":[{"title":"x"}]})");
    }

    void repliesWithoutProgramsShowNotFound()
    {
        QFETCH(QByteArray, body);
        RouteFixture fixture;
        fixture.storeUserId(42);
        fixture.server.on(programsPath, ScriptedReply::raw(body));
        fixture.open(QStringLiteral("/myProgramsScreen"));
        QTRY_VERIFY(shown(fixture, QStringLiteral("programsEmpty")));
        QCOMPARE(fixture.find<QLabel>(QStringLiteral("programsEmpty"))->text(), QStringLiteral("Программы не найдены"));
    }

    // Bug caught: these failures left the spinner turning for good.
    void failuresOfferARetry_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("status 500") << ScriptedReply::raw(R"({"status":"success","programs":[]})", "application/json", 500);
        QTest::newRow("HTML page") << ScriptedReply::html(200);
        QTest::newRow("JSON array") << ScriptedReply::raw("[]");
        QTest::newRow("programs not a list") << ScriptedReply::raw(R"({"status":"success","programs":"x"})");
        QTest::newRow("programs missing") << ScriptedReply::raw(R"({"status":"success"})");
        QTest::newRow("connection dropped") << ScriptedReply::drop();
    }

    void failuresOfferARetry()
    {
        QFETCH(ScriptedReply, reply);
        RouteFixture fixture;
        fixture.storeUserId(42);
        fixture.server.on(programsPath, reply);
        fixture.open(QStringLiteral("/myProgramsScreen"));
        QTRY_VERIFY(shown(fixture, QStringLiteral("zadEmptyState")));
        fixture.server.on(programsPath, ScriptedReply::raw(R"({"status":"success","programs":[{"title":"A"}]})"));
        QVERIFY(!fixture.find<QLabel>(QStringLiteral("emptyStateMessage"))->text().isEmpty());
        auto *retry = fixture.find<QPushButton>(QStringLiteral("emptyStateRetry"));
        QVERIFY(retry->text().endsWith(QStringLiteral("Повторить")));
        testing::click(retry);
        QTRY_VERIFY(shown(fixture, QStringLiteral("programsList")));
        QCOMPARE(fixture.find<QListWidget>(QStringLiteral("programsList"))->count(), 1);
    }

    void aStalledReplyEndsAtTwelveSeconds()
    {
        testing::ManualClock clock;
        RouteFixture fixture;
        fixture.storeUserId(42);
        fixture.server.on(programsPath, ScriptedReply::stall());
        fixture.open(QStringLiteral("/myProgramsScreen"));
        QTRY_COMPARE(fixture.server.requestCount(programsPath), 1);
        clock.advance(11900ms);
        QVERIFY(shown(fixture, QStringLiteral("programsLoading")));
        clock.advance(200ms);
        QTRY_VERIFY(shown(fixture, QStringLiteral("zadEmptyState")));
    }

    // Bug caught: without a stored user the page asked for nothing and spun for good.
    void withoutAUserItAsksToSignIn()
    {
        RouteFixture fixture;
        fixture.open(QStringLiteral("/myProgramsScreen"));
        QVERIFY(shown(fixture, QStringLiteral("signInPrompt")));
        QCOMPARE(fixture.server.requestCount(programsPath), 0);
        testing::click(fixture.find<QPushButton>(QStringLiteral("signInPromptButton")));
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/login_screen"));
    }

    void serverTextsStayPlain()
    {
        RouteFixture fixture;
        fixture.storeUserId(42);
        fixture.server.on(programsPath, ScriptedReply::raw(R"({"status":"error","message":"<b>x</b>"})", "application/json", 500));
        fixture.open(QStringLiteral("/myProgramsScreen"));
        QTRY_VERIFY(shown(fixture, QStringLiteral("zadEmptyState")));
        QCOMPARE(fixture.find<QLabel>(QStringLiteral("emptyStateMessage"))->textFormat(), Qt::PlainText);
    }
};

VELMORANDA_TEST(MyProgramsScreenTest)

#include "my_programs_screen_test.moc"
