#include "presentation/innovation/innovation_detail_sheet.h"
#include "presentation/innovation/innovation_entry_texts.h"
#include "presentation/innovation/innovation_history_list.h"
#include "presentation/innovation/innovation_history_screen.h"
#include "tests/account_schools/account_fixture.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/bottom_sheet.h"
#include "toolkit/modal_layer.h"
#include "toolkit/navigator.h"

#include "core/json/ordered_json.h"

#include <QCborArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using account_testing::PageFixture;
using testing::ScriptedReply;

namespace {

const QString aiList = QStringLiteral("/api/ai/list_sessions.php");
const QString arList = QStringLiteral("/api/ar/list_overlays.php");
const QString planList = QStringLiteral("/api/training/list_plans.php");
const QString heatmapList = QStringLiteral("/api/heatmap/list_sessions.php");
const QString aiDetail = QStringLiteral("/api/ai/get_session.php");

// A list page of `count` entries numbered from `first`, with "has_more" as given (raw JSON).
ScriptedReply page(int first, int count, const QByteArray &hasMore = "false")
{
    QByteArray items;
    for (int i = 0; i < count; ++i)
        items += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(first + i)
            + R"(,"started_at":"2025-03-0)" + QByteArray::number(1 + i % 9) + R"(","reps":)"
            + QByteArray::number(10 + i) + "}";
    QByteArray body = R"({"status":"success","items":[)" + items + "]";
    if (!hasMore.isEmpty())
        body += R"(,"has_more":)" + hasMore;
    return ScriptedReply::raw(body + "}");
}

void answerEveryList(PageFixture &fixture, const ScriptedReply &reply)
{
    for (const QString &path : {aiList, arList, planList, heatmapList})
        fixture.server.on(path, reply);
}

InnovationHistoryScreen *openScreen(PageFixture &fixture)
{
    auto *screen = new InnovationHistoryScreen();
    fixture.push(screen);
    return screen;
}

QCborMap record(const QByteArray &json)
{
    return QCborValue::fromJsonValue(QJsonDocument::fromJson(json).object()).toMap();
}

void clickRow(InnovationHistoryList *list, int row)
{
    QListView *view = list->view();
    const QPoint centre = view->visualRect(list->rows()->index(row)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
}

QStringList labelsOf(const QWidget *root, const QString &name)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>(name))
        texts << label->text();
    return texts;
}

} // namespace

class InnovationHistoryScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPagesLoadOneAfterAnother()
    {
        PageFixture fixture;
        for (const QString &path : {aiList, arList, planList, heatmapList}) {
            ScriptedReply reply = page(1, 2, "true");
            reply.held = true;
            fixture.server.on(path, reply);
        }
        auto *screen = openScreen(fixture);
        const QStringList order{aiList, arList, planList, heatmapList};
        for (int i = 0; i < order.size(); ++i) {
            QTRY_COMPARE(fixture.server.requestCount(order.at(i)), 1);
            // The next tab waits for this one's reply.
            if (i + 1 < order.size())
                QCOMPARE(fixture.server.requestCount(order.at(i + 1)), 0);
            QCOMPARE(fixture.server.lastRequest(order.at(i)).queryValue(QStringLiteral("user_id")), QStringLiteral("7"));
            QCOMPARE(fixture.server.lastRequest(order.at(i)).queryValue(QStringLiteral("page")), QStringLiteral("1"));
            fixture.server.releaseHeld();
        }
        QTRY_VERIFY(!screen->isLoading());
        QTRY_COMPARE(screen->list(InnovationKind::Heatmap)->rows()->rowCount(), 2);
        QCOMPARE(screen->nextPage(InnovationKind::Ai), 2);
        QCOMPARE(fixture.find<QTabWidget>(QStringLiteral("innovationTabs"))->tabText(2), QStringLiteral("Планы"));
    }

    void onlyJsonTrueSaysThereIsMore_data()
    {
        QTest::addColumn<QByteArray>("hasMore");
        QTest::addColumn<bool>("more");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("number 1") << QByteArray("1") << false;
        QTest::newRow("text true") << QByteArray("\"true\"") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }

    void onlyJsonTrueSaysThereIsMore()
    {
        QFETCH(QByteArray, hasMore);
        QFETCH(bool, more);
        PageFixture fixture;
        answerEveryList(fixture, page(1, 20, "true"));
        auto *screen = openScreen(fixture);
        QSignalSpy finished(screen, &InnovationHistoryScreen::loadFinished);
        QTRY_COMPARE(finished.size(), 4);

        fixture.server.on(aiList, page(21, 3, hasMore));
        auto *list = screen->list(InnovationKind::Ai);
        testing::click(list->findChild<QPushButton *>(QStringLiteral("innovationLoadMore")));
        QTRY_COMPARE(finished.size(), 5);
        QCOMPARE(fixture.server.lastRequest(aiList).queryValue(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(list->rows()->rowCount(), 23);
        QCOMPARE(list->rows()->record(20).value(QStringLiteral("id")).toInteger(), 21);
        QCOMPARE(screen->nextPage(InnovationKind::Ai), more ? 3 : 2);
        QCOMPARE(list->findChild<QPushButton *>(QStringLiteral("innovationLoadMore"))->isVisible(), more);
    }

    void anEmptyServerListShowsNothingMore()
    {
        PageFixture fixture;
        answerEveryList(fixture, page(1, 2, "true"));
        fixture.server.on(arList, ScriptedReply::raw(R"({"status":"success","items":[],"has_more":false})"));
        auto *screen = openScreen(fixture);
        QSignalSpy finished(screen, &InnovationHistoryScreen::loadFinished);
        QTRY_COMPARE(finished.size(), 4);
        fixture.find<QTabWidget>(QStringLiteral("innovationTabs"))->setCurrentIndex(1);
        auto *ar = screen->list(InnovationKind::Ar);
        QCOMPARE(ar->rows()->rowCount(), 0);
        QVERIFY(!ar->findChild<QPushButton *>(QStringLiteral("innovationLoadMore"))->isVisible());
        for (const QLabel *label : ar->findChildren<QLabel *>())
            QVERIFY2(!label->isVisible() || label->text().isEmpty(), qPrintable(label->text()));
        QCOMPARE(screen->nextPage(InnovationKind::Ar), 1);
    }

    void oneListLoadsAtATime()
    {
        PageFixture fixture;
        answerEveryList(fixture, page(1, 20, "true"));
        auto *screen = openScreen(fixture);
        QSignalSpy finished(screen, &InnovationHistoryScreen::loadFinished);
        QTRY_COMPARE(finished.size(), 4);

        ScriptedReply held = page(21, 20, "true");
        held.held = true;
        fixture.server.on(aiList, held);
        testing::click(screen->list(InnovationKind::Ai)->findChild<QPushButton *>(QStringLiteral("innovationLoadMore")));
        QTRY_COMPARE(fixture.server.requestCount(aiList), 2);
        QVERIFY(screen->isLoading());

        fixture.find<QTabWidget>(QStringLiteral("innovationTabs"))->setCurrentIndex(1);
        auto *ar = screen->list(InnovationKind::Ar);
        testing::click(ar->findChild<QPushButton *>(QStringLiteral("innovationLoadMore")));
        testing::click(ar->findChild<QToolButton *>(QStringLiteral("innovationRefresh")));
        QCoreApplication::processEvents();
        QCOMPARE(fixture.server.requestCount(arList), 1);

        fixture.server.releaseHeld();
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->list(InnovationKind::Ai)->rows()->rowCount(), 40);
        QCOMPARE(ar->rows()->rowCount(), 20);
    }

    void aFailedRefreshKeepsTheEntries_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("server error") << ScriptedReply::raw(R"({"status":"success"})", "application/json", 500);
        QTest::newRow("success false") << ScriptedReply::raw(R"({"success":false,"status":"error"})");
        QTest::newRow("status ok") << ScriptedReply::raw(R"({"status":"ok","items":[]})");
        QTest::newRow("html") << ScriptedReply::html();
        QTest::newRow("array") << ScriptedReply::raw("[]");
        QTest::newRow("no items") << ScriptedReply::raw(R"({"status":"success","has_more":false})");
        QTest::newRow("dropped") << ScriptedReply::drop();
    }

    void aFailedRefreshKeepsTheEntries()
    {
        QFETCH(ScriptedReply, reply);
        PageFixture fixture;
        answerEveryList(fixture, page(1, 20, "true"));
        auto *screen = openScreen(fixture);
        QSignalSpy finished(screen, &InnovationHistoryScreen::loadFinished);
        QTRY_COMPARE(finished.size(), 4);

        fixture.server.on(aiList, reply);
        auto *list = screen->list(InnovationKind::Ai);
        testing::click(list->findChild<QToolButton *>(QStringLiteral("innovationRefresh")));
        QTRY_COMPARE(finished.size(), 5);
        QCOMPARE(finished.last().at(1).toBool(), false);
        QCOMPARE(fixture.server.lastRequest(aiList).queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(list->rows()->rowCount(), 20);
        QCOMPARE(screen->nextPage(InnovationKind::Ai), 2);
        QVERIFY(list->findChild<QPushButton *>(QStringLiteral("innovationLoadMore"))->isVisible());
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось загрузить историю"));

        // A refresh that succeeds replaces the entries.
        fixture.server.on(aiList, page(100, 2, "false"));
        testing::click(list->findChild<QToolButton *>(QStringLiteral("innovationRefresh")));
        QTRY_COMPARE(finished.size(), 6);
        QCOMPARE(list->rows()->rowCount(), 2);
        QCOMPARE(list->rows()->record(0).value(QStringLiteral("id")).toInteger(), 100);
    }

    void entryOpensItsDetailOnce_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("sentId");
        QTest::newRow("number") << QByteArray("5") << QStringLiteral("5");
        QTest::newRow("text holding a number") << QByteArray("\"6\"") << QStringLiteral("6");
        QTest::newRow("text") << QByteArray("\"abc\"") << QStringLiteral("0");
        QTest::newRow("real") << QByteArray("5.5") << QStringLiteral("0");
    }

    void entryOpensItsDetailOnce()
    {
        QFETCH(QByteArray, id);
        QFETCH(QString, sentId);
        PageFixture fixture;
        answerEveryList(fixture, page(1, 1));
        fixture.server.on(aiList, ScriptedReply::raw(R"({"status":"success","items":[{"id":)" + id
                                                     + R"(,"started_at":"<b>x</b>"}],"has_more":false})"));
        ScriptedReply detail = ScriptedReply::raw(
            R"({"status":"success","item":{"started_at":"<b>x</b>","duration_sec":30.0,"reps":12}})");
        detail.held = true;
        fixture.server.on(aiDetail, detail);
        auto *screen = openScreen(fixture);
        QSignalSpy finished(screen, &InnovationHistoryScreen::loadFinished);
        QTRY_COMPARE(finished.size(), 4);

        auto *list = screen->list(InnovationKind::Ai);
        clickRow(list, 0);
        clickRow(list, 0);
        QTRY_COMPARE(fixture.server.requestCount(aiDetail), 1);
        QCOMPARE(fixture.server.lastRequest(aiDetail).queryValue(QStringLiteral("id")), sentId);
        fixture.server.releaseHeld();
        QTRY_VERIFY(fixture.find(QStringLiteral("innovationDetail")));
        QCOMPARE(fixture.window->findChildren<InnovationDetailView *>().size(), 1);
        auto *view = fixture.find(QStringLiteral("innovationDetail"));
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("innovationDetailTitle"))->text(),
                 QStringLiteral("AI сессия #") + sentId);
        QCOMPARE(labelsOf(view, QStringLiteral("innovationDetailLine")),
                 QStringList({"Старт: <b>x</b>", "Длительность: 30.0s", "Повторы: 12", "Замеров: 0"}));
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("innovationDetailLine"))->textFormat(), Qt::PlainText);
        QCOMPARE(fixture.server.requestCount(aiDetail), 1);

        // Once closed, the next tap opens it again.
        toolkit::ModalLayer::of(view)->dismiss();
        QTRY_VERIFY(!screen->isShowingDetail());
        fixture.server.on(aiDetail, ScriptedReply::raw(R"({"status":"success","item":{}})"));
        clickRow(list, 0);
        QTRY_COMPARE(fixture.server.requestCount(aiDetail), 2);
    }

    void aPlanOpensInADraggableSheet()
    {
        PageFixture fixture;
        answerEveryList(fixture, page(1, 1));
        fixture.server.on(QStringLiteral("/api/training/get_plan.php"),
                          ScriptedReply::raw(R"({"status":"success","item":{"goal":"Сила","plan_text":"Неделя 1"}})"));
        auto *screen = openScreen(fixture);
        QSignalSpy finished(screen, &InnovationHistoryScreen::loadFinished);
        QTRY_COMPARE(finished.size(), 4);
        fixture.find<QTabWidget>(QStringLiteral("innovationTabs"))->setCurrentIndex(2);
        clickRow(screen->list(InnovationKind::Plan), 0);

        toolkit::BottomSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = fixture.window->findChild<toolkit::BottomSheet *>(QStringLiteral("innovationDetailSheet"))));
        const int height = sheet->parentWidget()->height();
        // Opens at 60 % of the height, is held at 90 % when pulled up, and closes below 40 %.
        QTRY_COMPARE(sheet->panel()->height(), qRound(0.6 * height));
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("innovationDetailTitle"))->text(), QStringLiteral("План #1"));
        auto *handle = sheet->findChild<QWidget *>(QStringLiteral("innovationDetailHandle"));
        QVERIFY(handle && handle->isVisible());
        testing::dragSheet(handle, -height);
        QCOMPARE(sheet->restingHeight(), qRound(0.9 * height));
        testing::dragSheet(handle, qRound(0.9 * height) - qRound(0.41 * height));
        QVERIFY(!sheet->isDismissing());
        testing::dragSheet(handle, qRound(0.02 * height));
        QVERIFY(sheet->isDismissing());
        QTRY_VERIFY(!screen->isShowingDetail());
    }

    void aFailedDetailOpensNothing()
    {
        PageFixture fixture;
        answerEveryList(fixture, page(1, 1));
        fixture.server.on(aiDetail, ScriptedReply::raw(R"({"status":"ok","item":{"id":1}})"));
        auto *screen = openScreen(fixture);
        QSignalSpy finished(screen, &InnovationHistoryScreen::loadFinished);
        QTRY_COMPARE(finished.size(), 4);
        clickRow(screen->list(InnovationKind::Ai), 0);
        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось загрузить историю"));
        QVERIFY(!screen->isShowingDetail());
        QVERIFY(!fixture.find(QStringLiteral("innovationDetail")));
    }

    void withoutAStoredUserNothingIsSent()
    {
        PageFixture fixture(0);
        answerEveryList(fixture, page(1, 1));
        openScreen(fixture);
        QTRY_VERIFY(fixture.find(QStringLiteral("signInPrompt")) && fixture.find(QStringLiteral("signInPrompt"))->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(fixture.server.requests().size(), 0);
    }

    void rowsShowTheServerValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("ai") << int(InnovationKind::Ai) << QByteArray(R"({"started_at":"2025-01-02","reps":8,"duration_sec":61.5})")
                            << "Старт: 2025-01-02" << "Повторы: 8 • Длительность: 61.5s";
        QTest::newRow("ai empty") << int(InnovationKind::Ai) << QByteArray("{}") << "Старт: -" << "Повторы: 0 • Длительность: 0s";
        QTest::newRow("ar") << int(InnovationKind::Ar) << QByteArray(R"({"overlay_path":"/a.png","created_at":"d"})")
                            << "Overlay: /a.png" << "Создано: d";
        QTest::newRow("ar empty") << int(InnovationKind::Ar) << QByteArray(R"({"overlay_path":null})") << "Overlay: " << "Создано: ";
        QTest::newRow("plan") << int(InnovationKind::Plan) << QByteArray(R"({"goal":"Сила","sessions_per_week":3,"weeks":"8"})")
                              << "Сила" << "Сессий/нед: 3 • Недель: 8";
        QTest::newRow("plan empty") << int(InnovationKind::Plan) << QByteArray("{}") << "План" << "Сессий/нед: - • Недель: -";
        QTest::newRow("heatmap") << int(InnovationKind::Heatmap) << QByteArray(R"({"started_at":"s","distance_km":4.2,"pace":"5:10"})")
                                 << "Старт: s" << "Дист: 4.2 км • Темп: 5:10";
        QTest::newRow("heatmap empty") << int(InnovationKind::Heatmap) << QByteArray("{}") << "Старт: -" << "Дист: 0 км • Темп: --";
    }

    void rowsShowTheServerValues()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QCOMPARE(innovation_texts::rowTitle(InnovationKind(kind), record(json)), title);
        QCOMPARE(innovation_texts::rowSubtitle(InnovationKind(kind), record(json)), subtitle);
    }

    void heatmapZonesFollowTheReplyOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("zones");
        QTest::newRow("two zones") << QByteArray(R"({"zones":{"z5":30,"z1":120.5}})") << "Зоны: z5:30s, z1:120.5s";
        QTest::newRow("empty zones") << QByteArray(R"({"zones":{}})") << QString();
        QTest::newRow("no zones") << QByteArray("{}") << QString();
        QTest::newRow("zones not an object") << QByteArray(R"({"zones":[1]})") << QString();
    }

    void heatmapZonesFollowTheReplyOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, zones);
        const QCborMap item = OrderedJson::parse(json)->toMap();
        const auto detail = innovation_texts::detail(InnovationKind::Heatmap, 4, item);
        QCOMPARE(detail.title, QStringLiteral("Heatmap #4"));
        QStringList expected{"Старт: -", "Время: 0s", "Дистанция: 0 км", "Темп: --"};
        if (!zones.isEmpty())
            expected << zones;
        QCOMPARE(detail.lines, expected);
    }

    void planDetailHoldsItsText()
    {
        const auto detail = innovation_texts::detail(
            InnovationKind::Plan, 9, record(R"({"goal":"Выносливость","sessions_per_week":4,"weeks":6,"plan_text":"Неделя 1"})"));
        QCOMPARE(detail.title, QStringLiteral("План #9"));
        QCOMPARE(detail.lines, QStringList({"Цель: Выносливость", "Сессий/нед: 4 • Недель: 6"}));
        QCOMPARE(detail.body, std::optional<QString>(QStringLiteral("Неделя 1")));
        const auto bare = innovation_texts::detail(InnovationKind::Plan, 9, {});
        QCOMPARE(bare.body, std::optional<QString>(QString()));
        QCOMPARE(innovation_texts::detail(InnovationKind::Ai, 1, record(R"({"samples":[1,2,3]})")).lines.last(),
                 QStringLiteral("Замеров: 3"));
        QVERIFY(!innovation_texts::detail(InnovationKind::Ar, 1, {}).body);
    }
};

VELMORANDA_TEST(InnovationHistoryScreenTest)

#include "innovation_history_screen_test.moc"
