#include "presentation/tracker/widgets/tracker_movement_series.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_analytics/track_builder.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace trackbuilder;

namespace {

ActionTrackerGpsPoint withIds(ActionTrackerGpsPoint p, std::optional<qint64> player, std::optional<qint64> session = {},
                              std::optional<qint64> live = {})
{
    p.playerId = player;
    p.sessionId = session;
    p.liveSessionId = live;
    return p;
}

// Columns of the image that hold a dark pixel.
QList<int> inkedColumns(const QImage &image)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                columns.append(x);
                break;
            }
        }
    }
    return columns;
}

} // namespace

class MovementSeriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitsTracks()
    {
        const qint64 halfHour = 30 * 60'000;
        const QList<ActionTrackerGpsPoint> points{
            withIds(point(0, 0), 1, 10),          withIds(point(0, 0), std::nullopt),
            withIds(point(halfHour, 5), 1, 10),   withIds(point(halfHour, 5), std::nullopt),
            withIds(point(1000, 3), 2, 10, 77),   withIds(point(500, 1), 1, 10)};
        const QList<QList<ActionTrackerGpsPoint>> tracks = analytics::movementTrackSeries(points);
        QCOMPARE(tracks.size(), 4);
        QCOMPARE(tracks.at(0).size(), 3); // one player and recording, whatever the pause
        QCOMPARE(tracks.at(0).at(1).timeMs, baseTimeMs + 500); // sorted by time
        QCOMPARE(analytics::movementTrackKey(tracks.at(0).first(), 0), QStringLiteral("p:1|s:10|l:0"));
        QCOMPARE(analytics::movementTrackKey(tracks.at(1).first(), 0), QStringLiteral("legacy:0"));
        QCOMPARE(tracks.at(1).size(), 1);
        QCOMPARE(tracks.at(2).size(), 1); // the legacy point after the pause: "legacy:1"
        QCOMPARE(analytics::movementTrackKey(tracks.at(3).first(), 5), QStringLiteral("p:2|s:10|l:77"));
        QVERIFY(analytics::movementTrackSeries({}).isEmpty());
    }

    void aBreakStartsANewLegacyTrack()
    {
        QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 1), point(2000, 2)};
        points[2].breakBefore = true;
        const QList<QList<ActionTrackerGpsPoint>> tracks = analytics::movementTrackSeries(points);
        QCOMPARE(tracks.size(), 2);
        QCOMPARE(tracks.at(1).size(), 1);
    }

    void timeSpans()
    {
        ActionTrackerGpsPoint untimed = point(0, 0);
        untimed.timeMs = 0;
        QCOMPARE(analytics::movementMinTime({untimed, untimed}), 0);
        QCOMPARE(analytics::movementMaxTime({}), 0);
        QCOMPARE(analytics::movementMinTime({untimed, point(5000, 0), point(2000, 0)}), baseTimeMs + 2000);
        QCOMPARE(analytics::movementMaxTime({untimed, point(5000, 0), point(2000, 0)}), baseTimeMs + 5000);
    }

    void standingPoints_data()
    {
        QTest::addColumn<QList<ActionTrackerGpsPoint>>("points");
        QTest::addColumn<QList<int>>("indexes");
        QTest::newRow("4 m in 10 s") << QList<ActionTrackerGpsPoint>{point(0, 0), point(10'000, 4)} << QList<int>{1};
        QTest::newRow("4 m in 10.001 s") << QList<ActionTrackerGpsPoint>{point(0, 0), point(10'001, 4)} << QList<int>{};
        QTest::newRow("0.4 m in half a second") << QList<ActionTrackerGpsPoint>{point(0, 0), point(500, 0.4)} << QList<int>{1};
        QTest::newRow("moving") << QList<ActionTrackerGpsPoint>{point(0, 0), point(1000, 3)} << QList<int>{};
        QTest::newRow("same time") << QList<ActionTrackerGpsPoint>{point(0, 0), point(0, 0)} << QList<int>{};
        QTest::newRow("another player")
            << QList<ActionTrackerGpsPoint>{withIds(point(0, 0), 1), withIds(point(1000, 0), 2), point(2000, 0)}
            << QList<int>{2};
        QTest::newRow("one point") << QList<ActionTrackerGpsPoint>{point(0, 0)} << QList<int>{};
    }

    void standingPoints()
    {
        QFETCH(QList<ActionTrackerGpsPoint>, points);
        QFETCH(QList<int>, indexes);
        QCOMPARE(analytics::movementStationaryIndexes(points), indexes);
    }

    void aBreakIsNeverStanding()
    {
        QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 0)};
        points[1].breakBefore = true;
        QVERIFY(analytics::movementStationaryIndexes(points).isEmpty());
    }

    void speedScale_data()
    {
        QTest::addColumn<QList<double>>("speeds");
        QTest::addColumn<double>("maxSpeed");
        QTest::addColumn<double>("hsr");
        QTest::addColumn<double>("sprint");
        QTest::addColumn<double>("top");
        QTest::newRow("thresholds only") << QList<double>{} << 0.0 << 14.0 << 21.0 << 21 * 1.18;
        QTest::newRow("high sprint threshold") << QList<double>{} << 0.0 << 14.0 << 40.0 << 38.0;
        QTest::newRow("nothing") << QList<double>{} << 0.0 << 0.0 << 0.0 << 10.0;
        QTest::newRow("fast samples") << QList<double>{20, 33, 36.5} << 0.0 << 14.0 << 21.0 << 33 * 1.1;
        QTest::newRow("implausible max ignored") << QList<double>{} << 37.0 << 14.0 << 21.0 << 21 * 1.18;
        QTest::newRow("plausible max counts") << QList<double>{} << 30.0 << 14.0 << 21.0 << 33.0;
    }

    void speedScale()
    {
        QFETCH(QList<double>, speeds);
        QFETCH(double, maxSpeed);
        QFETCH(double, hsr);
        QFETCH(double, sprint);
        QFETCH(double, top);
        QVERIFY(qAbs(analytics::speedChartMax(speeds, maxSpeed, hsr, sprint) - top) < 1e-9);
    }

    void stableSpeeds()
    {
        QCOMPARE(analytics::stableChartSpeedSamples({-1, 0, 12, 36, 36.5, qQNaN(), qInf()}), (QList<double>{0, 12, 36}));
    }

    void shortNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("three words") << "  Иванов   Пётр  Сергеевич " << "Иванов П.";
        QTest::newRow("long word") << "Константинов" << "Константин…";
        QTest::newRow("ten letters") << "Абвгдежзик" << "Абвгдежзик";
        QTest::newRow("empty") << "   " << "Игрок";
    }

    void shortNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QCOMPARE(analytics::shortAnalyticsName(name), shortName);
    }

    void clockLabels()
    {
        QCOMPARE(analytics::movementMatchClockLabel(59'999), QStringLiteral("00:59"));
        QCOMPARE(analytics::movementMatchClockLabel(7'500'000), QStringLiteral("125:00"));
        QCOMPARE(analytics::movementMatchClockLabel(0), QStringLiteral("00:00"));
        QCOMPARE(analytics::movementMatchClockLabel(61'000), QStringLiteral("01:01"));
    }

    void zoneColours()
    {
        QCOMPARE(analytics::analyticsZoneColor(QStringLiteral("z5")), QColor(0xE1, 0x1D, 0x48));
        QCOMPARE(analytics::analyticsZoneColor(QStringLiteral("z2")), QColor(0x84, 0xCC, 0x16));
        QCOMPARE(analytics::analyticsZoneColor(QStringLiteral("z1")), QColor(0xA3, 0xE6, 0x35));
        QCOMPARE(analytics::analyticsZoneColor(QStringLiteral("?")), QColor(0xA3, 0xE6, 0x35));
    }

    void paintsLabels()
    {
        QImage centred(200, 60, QImage::Format_RGB32);
        centred.fill(Qt::white);
        {
            QPainter painter(&centred);
            analytics::paintChartText(painter, QStringLiteral("ЖЖЖЖ"), QPointF(100, 30), Qt::black, 14);
        }
        const QList<int> middle = inkedColumns(centred);
        QVERIFY(!middle.isEmpty());
        QVERIFY(middle.first() < 100 && middle.last() > 100);

        QImage left(200, 60, QImage::Format_RGB32);
        left.fill(Qt::white);
        {
            QPainter painter(&left);
            analytics::paintChartText(painter, QStringLiteral("ЖЖЖЖ"), QPointF(100, 30), Qt::black, 14, true);
        }
        const QList<int> right = inkedColumns(left);
        QVERIFY(!right.isEmpty());
        QVERIFY(right.first() >= 100);
    }
};

VELMORANDA_TEST(MovementSeriesTest)

#include "movement_series_test.moc"
