#include "personal_recording_rig.h"

#include "presentation/personal_trainings/personal_session_rows.h"
#include "presentation/personal_trainings/player_my_trainings_screen.h"
#include "presentation/personal_trainings/player_route_painter.h"
#include "presentation/tracker/widgets/tracker_2gis_map_layer.h"
#include "presentation/tracker/widgets/tracker_2gis_map_layer_strip.h"
#include "tests/support/test_registry.h"

#include <QAbstractButton>
#include "core/json/json_value.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace recordingtest;

namespace {

QCborMap row(const QByteArray &text)
{
    return *json::parseObject(text);
}

struct Phase
{
    QString title;
    bool start = false;
    bool stop = false;
    bool chips = false;
    bool strip = false;
};

} // namespace

class PlayerMyTrainingsScreenTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Rig> m_rig;
    std::unique_ptr<PlayerMyTrainingsScreen> m_screen;

    PlayerMyTrainingsScreen &openScreen()
    {
        m_rig = std::make_unique<Rig>();
        m_rig->close(); // the rig's own recorder stays out of this test
        PersonalTrainingOwner owner;
        owner.teamId = teamId;
        owner.teamName = QStringLiteral("Юниоры");
        owner.userId = userId;
        owner.playerId = playerId;
        m_screen = std::make_unique<PlayerMyTrainingsScreen>(owner, m_rig->api, m_rig->journals.path());
        m_screen->resize(900, 1400);
        m_screen->show();
        return *m_screen;
    }

    template <class T>
    T *child(const char *name)
    {
        return m_screen->findChild<T *>(QString::fromLatin1(name));
    }

    Phase phase()
    {
        return {child<QLabel>("personalLiveTitle")->text(), child<QPushButton>("personalStartButton")->isEnabled(),
                child<QPushButton>("personalStopButton")->isEnabled(),
                child<QPushButton>("personalActivity_outdoor_run")->isEnabled(),
                child<QLabel>("personalLiveStrip")->isVisibleTo(m_screen.get())};
    }

    void comparePhase(const Phase &expected)
    {
        const Phase actual = phase();
        QCOMPARE(actual.title, expected.title);
        QCOMPARE(actual.start, expected.start);
        QCOMPARE(actual.stop, expected.stop);
        QCOMPARE(actual.chips, expected.chips);
        QCOMPARE(actual.strip, expected.strip);
    }

private Q_SLOTS:
    void cleanup()
    {
        m_screen.reset();
        m_rig.reset();
    }

    void goesThroughTheFivePhases()
    {
        auto &screen = openScreen();
        const Phase ready{QStringLiteral("Готов к личной тренировке"), true, false, true, false};
        const Phase live{QStringLiteral("Тренировка идёт"), false, true, false, true};
        comparePhase(ready);

        auto *heartRate = screen.findChild<HeartRateBleService *>();
        QVERIFY(m_rig->run(heartRate->connect(HeartRateBleDevice{beltId, beltName, -60, true, false}))->ok());
        ScriptedReply heldStart = ok({{"live_session_id", liveId}});
        heldStart.held = true;
        m_rig->server.enqueue(path("player_start_live_session.php"), heldStart);
        QTest::mouseClick(child<QPushButton>("personalStartButton"), Qt::LeftButton);
        QVERIFY(m_rig->advanceUntil([&] { return m_rig->server.heldCount() == 1; }, 5s, 20ms));
        comparePhase({QStringLiteral("Готов к личной тренировке"), false, false, true, false});
        QCOMPARE(child<QPushButton>("personalStartButton")->text(), QStringLiteral("…"));

        m_rig->server.releaseHeld();
        QVERIFY(m_rig->advanceUntil([&] { return screen.recorder().isLive(); }, 5s, 20ms));
        comparePhase(live);
        QVERIFY(child<QLabel>("personalLiveStrip")->text().contains(QStringLiteral("Live #501 · ")));

        ScriptedReply heldStop = ok({{"session_id", 901}});
        heldStop.held = true;
        m_rig->server.enqueue(path("player_stop_live_session.php"), heldStop);
        QTest::mouseClick(child<QPushButton>("personalStopButton"), Qt::LeftButton);
        QVERIFY(m_rig->advanceUntil([&] { return m_rig->server.heldCount() == 1; }, 10s, 20ms));
        comparePhase({QStringLiteral("Тренировка идёт"), false, false, false, true});

        m_rig->server.releaseHeld();
        QVERIFY(m_rig->advanceUntil([&] { return !screen.recorder().isLive() && !screen.recorder().isBusy(); }, 5s, 20ms));
        comparePhase(ready);
    }

    void startErrorShowsInThePanel()
    {
        auto &screen = openScreen();
        QVERIFY(!child<QLabel>("personalErrorPanel")->isVisibleTo(&screen));
        QTest::mouseClick(child<QPushButton>("personalStartButton"), Qt::LeftButton);
        m_rig->advance(200ms);
        auto *panel = child<QLabel>("personalErrorPanel");
        QVERIFY(panel->isVisibleTo(&screen));
        QCOMPARE(panel->text(), QStringLiteral("Подключите кардиодатчик, GPS-трекер или выберите режим «Кардиодатчик»."));
        QCOMPARE(panel->textFormat(), Qt::PlainText);
    }

    void chipsChooseTheActivity()
    {
        auto &screen = openScreen();
        QVERIFY(child<QPushButton>("personalActivity_football_field")->isChecked());
        QTest::mouseClick(child<QPushButton>("personalActivity_outdoor_run"), Qt::LeftButton);
        QCOMPARE(screen.recorder().activityType(), QStringLiteral("outdoor_run"));
        QVERIFY(child<QPushButton>("personalActivity_outdoor_run")->isChecked());
        QVERIFY(!child<QPushButton>("personalActivity_football_field")->isChecked());
        QCOMPARE(child<QLabel>("personalActivityPill")->text(), QStringLiteral("Бег"));
        QCOMPARE(child<QLabel>("personalMapTitle")->text(), QStringLiteral("Активность / маршрут"));
        QCOMPARE(child<QWidget>("personalMetric7")->findChild<QLabel *>(QStringLiteral("metricTitle"))->text(),
                 QStringLiteral("Темп"));
        QCOMPARE(child<QWidget>("personalMetric7")->findChild<QLabel *>(QStringLiteral("metricValue"))->text(),
                 QStringLiteral("—"));
    }

    void metricColumnsFollowTheGridWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("519") << 519 << 2;
        QTest::newRow("520") << 520 << 3;
        QTest::newRow("759") << 759 << 3;
        QTest::newRow("760") << 760 << 4;
    }
    void metricColumnsFollowTheGridWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(PlayerMyTrainingsScreen::metricColumnsFor(width), columns);
    }

    void heartRateModeHidesTheMapControls()
    {
        auto &screen = openScreen();
        QTest::mouseClick(child<QPushButton>("personalActivity_polar_only"), Qt::LeftButton);
        QVERIFY(!child<QWidget>("personalMapMode_track")->isVisibleTo(&screen));
        QVERIFY(!child<QWidget>("personalLayerStrip")->isVisibleTo(&screen));
        QCOMPARE(child<QLabel>("personalMapTitle")->text(), QStringLiteral("Пульс Live"));
        QVERIFY(child<PlayerRouteView>("personalRouteView")->inputs().heartRate);
    }

    void heatAndLayersSwitchTheContent()
    {
        auto &screen = openScreen();
        auto *strip = child<TrackerGeoLayerStrip>("personalLayerStrip");
        QAbstractButton *mapChip = nullptr;
        for (auto *button : strip->findChildren<QAbstractButton *>())
            mapChip = button->text() == u"Карта" ? button : mapChip;
        QVERIFY(mapChip);
        QTest::mouseClick(mapChip, Qt::LeftButton);
        QCOMPARE(screen.baseLayer(), TrackerGeoBaseLayer::dgis);
        auto *content = child<PlayerRouteView>("personalRouteView")->parentWidget();
        QVERIFY(qobject_cast<QStackedWidget *>(content)->currentWidget()->inherits("Tracker2GisMapLayer"));

        QTest::mouseClick(child<QPushButton>("personalMapMode_heat"), Qt::LeftButton);
        QCOMPARE(screen.baseLayer(), TrackerGeoBaseLayer::pitch);
        QCOMPARE(qobject_cast<QStackedWidget *>(content)->currentWidget()->objectName(), QStringLiteral("personalRouteView"));
        QVERIFY(child<PlayerRouteView>("personalRouteView")->inputs().heat);

        for (auto *button : strip->findChildren<QAbstractButton *>())
            mapChip = button->text() == u"Спутник" ? button : mapChip;
        QTest::mouseClick(mapChip, Qt::LeftButton);
        QCOMPARE(screen.mapMode(), QStringLiteral("track"));
        QCOMPARE(screen.baseLayer(), TrackerGeoBaseLayer::satellite);
    }

    void analyticsSectionHandsOverItsParameters()
    {
        auto &screen = openScreen();
        screen.setSection(PlayerMyTrainingsScreen::Section::analytics);
        auto *placeholder = child<QWidget>("personalAnalyticsPlaceholder");
        QVERIFY(placeholder->isVisibleTo(&screen));
        QVERIFY(!child<QWidget>("personalLiveSection")->isVisibleTo(&screen));
    }

    void sessionListKeepsOnlyOwnRows()
    {
        auto &screen = openScreen();
        m_rig->server.on(path("player_get_sessions.php"),
                         ScriptedReply::raw(R"({"success":true,"sessions":[
                             {"id":5,"player_id":12,"club_id":"0","team_club_id":77,"started_at":"2026-03-07 09:05:00","distance_m":1500,"duration_sec":61,"max_speed_kmh":24.5,"sprint_count":3,"avg_bpm":142},
                             {"id":6,"player_id":13,"owner_user_id":41},
                             {"id":7}]})"));
        QVERIFY(m_rig->runVoid(screen.loadSessions()));
        QCOMPARE(screen.sessionRows().size(), 2);
        const auto cards = child<QWidget>("personalSessionCards")->findChildren<QLabel *>(QStringLiteral("personalSessionCard"));
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0)->text(), QStringLiteral("07.03 · 09:05 #5\n1.50 км · 1м 1с\nMAX 24.5 км/ч · SPR 3 · HR 142"));
        QCOMPARE(cards.at(1)->text(), QStringLiteral("Дата не указана #7\n0 м · 0с\nMAX — · SPR —"));
    }

    void rowOwnership_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("player");
        QTest::addColumn<qint64>("user");
        QTest::addColumn<bool>("mine");
        const QByteArray named = R"({"player_id":12,"owner_user_id":40})";
        QTest::newRow("names nobody") << QByteArray(R"({"id":3})") << qint64(1) << qint64(2) << true;
        QTest::newRow("player 12") << named << qint64(12) << qint64(99) << true;
        QTest::newRow("user 40") << named << qint64(98) << qint64(40) << true;
        QTest::newRow("someone else") << named << qint64(13) << qint64(41) << false;
        QTest::newRow("ids as text") << QByteArray(R"({"userId":"41"})") << qint64(13) << qint64(41) << true;
        QTest::newRow("zero ids name nobody") << QByteArray(R"({"player_id":0,"user_id":-1})") << qint64(5) << qint64(6) << true;
    }
    void rowOwnership()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, player);
        QFETCH(qint64, user);
        QFETCH(bool, mine);
        QCOMPARE(personal_sessions::rowBelongsTo(row(json), player, user), mine);
    }

    void cardDates_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("blank separated") << QByteArray(R"({"started_at":"2026-03-07 09:05:00"})") << QStringLiteral("07.03 · 09:05");
        QTest::newRow("created at") << QByteArray(R"({"created_at":"2026-11-30T18:40:00"})") << QStringLiteral("30.11 · 18:40");
        QTest::newRow("not a date") << QByteArray(R"({"date":"вчераTутром"})") << QStringLiteral("вчера утром");
        QTest::newRow("none") << QByteArray(R"({})") << QStringLiteral("Дата не указана");
    }
    void cardDates()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(personal_sessions::cardDate(row(json)), text);
    }

    void painterFitsTheRoute()
    {
        ActionTrackerGpsPoint point;
        point.latitude = 55.75;
        point.longitude = 37.62;
        const auto one = PlayerRoutePainter::routePositions({point}, QRectF(22, 22, 356, 166));
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.first(), QPointF(200, 105));
        // 110 m north: the taller span sets the scale, the route runs from bottom to top.
        ActionTrackerGpsPoint north = point;
        north.latitude += 110.0 / 111320.0;
        const auto two = PlayerRoutePainter::routePositions({point, north}, QRectF(22, 22, 356, 166));
        QVERIFY(qAbs(two.at(0).y() - 188) < 1e-6);
        QVERIFY(qAbs(two.at(1).y() - 22) < 1e-6);
        QCOMPARE(two.at(0).x(), 200.0);
    }

    void painterEmptyTexts_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("heartRate");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("text");
        QTest::newRow("pitch") << false << false << 0 << QStringLiteral("После старта здесь появятся GPS-точки");
        QTest::newRow("running") << true << false << 0 << QStringLiteral("Определяем старт маршрута…");
        QTest::newRow("one sample") << false << true << 1 << QStringLiteral("После подключения кардиодатчика здесь появится график ЧСС");
        QTest::newRow("two samples") << false << true << 2 << QString();
    }
    void painterEmptyTexts()
    {
        QFETCH(bool, running);
        QFETCH(bool, heartRate);
        QFETCH(int, samples);
        QFETCH(QString, text);
        PlayerRouteInputs inputs;
        inputs.running = running;
        inputs.heartRate = heartRate;
        inputs.samples = QList<HeartRateSample>(samples, HeartRateSample{});
        QCOMPARE(PlayerRoutePainter::emptyText(inputs), text);
        QImage image(400, 210, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PlayerRoutePainter::paint(painter, image.size(), inputs);
        QVERIFY(image.pixelColor(200, 5).alpha() > 0); // the background is drawn
    }
};

VELMORANDA_TEST(PlayerMyTrainingsScreenTest)
#include "player_my_trainings_screen_test.moc"
