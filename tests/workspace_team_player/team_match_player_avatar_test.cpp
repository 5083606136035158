#include "presentation/team_matches_screen/team_match_player_avatar.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_registry.h"
#include "widgets/custom_image_view.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using team_match_detail::PlayerAvatar;

namespace {

const QColor green(0x12, 0x8C, 0x4A);

} // namespace

class TeamMatchPlayerAvatarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two words") << u"Иван Петров"_s << u"ИП"_s;
        QTest::newRow("three words") << u"Иван Петров Сидоров"_s << u"ИП"_s;
        QTest::newRow("one word") << u"иван"_s << u"И"_s;
        QTest::newRow("leading, trailing and repeated blanks") << u"  мария \t  ли  "_s << u"МЛ"_s;
        QTest::newRow("empty") << QString() << u"И"_s;
        QTest::newRow("blanks only") << u" \t "_s << u"И"_s;
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const PlayerAvatar avatar(std::nullopt, name, green, 40);
        QCOMPARE(avatar.fallbackText(), shown);
        QVERIFY(avatar.showsInitials());
    }

    void measures_data()
    {
        QTest::addColumn<qreal>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("fontSize");
        QTest::newRow("34") << 34.0 << 11.56 << 9.52;
        QTest::newRow("40") << 40.0 << 13.6 << 11.2;
        QTest::newRow("42") << 42.0 << 14.28 << 11.76;
        QTest::newRow("44") << 44.0 << 14.96 << 12.32;
        QTest::newRow("46") << 46.0 << 15.64 << 12.88;
        QTest::newRow("48") << 48.0 << 16.32 << 13.44;
    }

    void measures()
    {
        QFETCH(qreal, size);
        QFETCH(qreal, radius);
        QFETCH(qreal, fontSize);
        const PlayerAvatar avatar(QString(), u"Иван Петров"_s, green, size);
        QCOMPARE(avatar.look().cornerRadius, radius);
        // Logical pixels reach QFont as points at 0.75 pt a pixel.
        QCOMPARE(avatar.look().font.pointSizeF() / 0.75, fontSize);
        QCOMPARE(avatar.look().font.weight(), QFont::DemiBold);
        QCOMPARE(avatar.look().textColor, green);
        QCOMPARE(avatar.look().fill.rgb(), green.rgb());
        QVERIFY(qAbs(avatar.look().fill.alphaF() - 0.1) < 0.001); // colours keep 16-bit channels
    }

    // The tint and the initials stay inside the rounded corners.
    void drawingIsClippedToTheRoundedSquare()
    {
        PlayerAvatar avatar(std::nullopt, u"ИП"_s, green, 48);
        QImage picture(48, 48, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        avatar.render(&picture, {}, {}, QWidget::DrawChildren);
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(picture.pixel(47, 47)), 0);
        QVERIFY(qAlpha(picture.pixel(24, 2)) > 0);
        QVERIFY(qAlpha(picture.pixel(2, 24)) > 0);
    }

    void noAddressMakesNoRequest()
    {
        testing::ScriptedHttpServer server;
        const PlayerAvatar absent(std::nullopt, u"Ян"_s, green, 44);
        const PlayerAvatar empty(QString(), u"Ян"_s, green, 44);
        QVERIFY(!absent.photo() && !empty.photo());
        QCOMPARE(absent.fallbackText(), empty.fallbackText());
        QCOMPARE(server.requests().size(), 0);
    }

    // The address is used as it is given; a failed photo shows the same initials as none.
    void failedPhotoShowsTheInitials()
    {
        testing::ScriptedHttpServer server;
        server.on(u"/p/9.jpg"_s, testing::ScriptedReply::html(502));
        const QString address = server.baseUrl() + u"/p/9.jpg"_s;
        const PlayerAvatar avatar(address, u"Иван Петров"_s, green, 46);
        QCOMPARE(avatar.address(), address);
        QVERIFY(!avatar.showsInitials());
        QSignalSpy failed(&avatar, &PhotoInitialsAvatar::photoFailed);
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(avatar.showsInitials());
        QCOMPARE(avatar.fallbackText(), u"ИП"_s);
        QCOMPARE(server.requestCount(u"/p/9.jpg"_s), 1);
    }
};

VELMORANDA_TEST(TeamMatchPlayerAvatarTest)
#include "team_match_player_avatar_test.moc"
