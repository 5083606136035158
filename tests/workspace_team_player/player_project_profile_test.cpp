#include "presentation/workspace_os/workspace_player_project_profile.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "widgets/custom_image_view.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using testing::map;
using testing::ScriptedReply;

namespace {

QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class PlayerProjectProfileTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testing::ScriptedHttpServer> m_server;
    std::unique_ptr<testing::TemporaryEndpoints> m_endpoints;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // A photo kept from an earlier run would be shown without a request.
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/network_images"_s).removeRecursively();
        m_server = std::make_unique<testing::ScriptedHttpServer>();
        m_endpoints = std::make_unique<testing::TemporaryEndpoints>();
        m_endpoints->pointAt(m_server->baseUrl());
    }

    void cleanup()
    {
        m_endpoints.reset();
        m_server.reset();
    }

    void namesAndHeaderLine_data()
    {
        QTest::addColumn<QCborMap>("player");
        QTest::addColumn<QString>("teamName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("headerLine");
        QTest::newRow("last name first")
            << map({{"first_name", QStringLiteral("Анна")}, {"last_name", QStringLiteral("Иванова")},
                    {"position", QStringLiteral("Защитник")}, {"number", 7}})
            << QStringLiteral(" U12 ") << QStringLiteral("Иванова Анна") << QStringLiteral("ИА")
            << QStringLiteral("U12 · Защитник · №7");
        QTest::newRow("only a full name") << map({{"full_name", QStringLiteral("петров  пётр сергеевич")}}) << QString()
                                          << QStringLiteral("петров  пётр сергеевич") << QStringLiteral("ПП") << QString();
        QTest::newRow("alias keys")
            << map({{"lastname", QStringLiteral("Орлов")}, {"role_on_field", QStringLiteral("Вратарь")},
                    {"shirt_number", QStringLiteral(" 1 ")}})
            << QString() << QStringLiteral("Орлов") << QStringLiteral("О") << QStringLiteral("Вратарь · №1");
        QTest::newRow("null first key passes on")
            << map({{"position", QCborValue(nullptr)}, {"amplua", QStringLiteral("Нап")}, {"name", QStringLiteral("Lee")}})
            << QStringLiteral("Тигры") << QStringLiteral("Lee") << QStringLiteral("L") << QStringLiteral("Тигры · Нап");
        QTest::newRow("empty first key stops the chain")
            << map({{"number", QStringLiteral(" ")}, {"player_number", 10}}) << QStringLiteral("Тигры")
            << QStringLiteral("Игрок") << QStringLiteral("И") << QStringLiteral("Тигры");
        QTest::newRow("no name at all") << QCborMap() << QString() << QStringLiteral("Игрок") << QStringLiteral("И")
                                        << QString();
    }

    void namesAndHeaderLine()
    {
        QFETCH(QCborMap, player);
        QFETCH(QString, teamName);
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QFETCH(QString, headerLine);
        QCOMPARE(PlayerProjectProfile::name(player), name);
        QCOMPARE(PlayerProjectProfile::headerLine(player, teamName), headerLine);
        const player_project::PlayerAvatar avatar(PlayerProjectProfile::photo(player), name, 42);
        QCOMPARE(avatar.fallbackText(), initials);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two words") << QStringLiteral("Иван Петров") << QStringLiteral("ИП");
        QTest::newRow("three words take two") << QStringLiteral("Иван Петров Сидорович") << QStringLiteral("ИП");
        QTest::newRow("one word upper-cased") << QStringLiteral("ёжик") << QStringLiteral("Ё");
        QTest::newRow("blanks around and between") << QStringLiteral("  \tanna \n  lee  ") << QStringLiteral("AL");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks only") << QStringLiteral("   ") << QString();
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(PhotoInitialsAvatar::initialsOf(name), initials);
    }

    void photoAddresses_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("address"); // "{base}" stands for the scripted server's base
        QTest::newRow("full address unchanged") << QStringLiteral("https://cdn.example/p.jpg")
                                                << QStringLiteral("https://cdn.example/p.jpg");
        QTest::newRow("leading slash") << QStringLiteral("/media/p.jpg") << QStringLiteral("{base}/media/p.jpg");
        QTest::newRow("uploads path") << QStringLiteral("uploads/players/p.jpg")
                                      << QStringLiteral("{base}/uploads/players/p.jpg");
        QTest::newRow("bare file name") << QStringLiteral("p.jpg") << QStringLiteral("{base}/uploads/p.jpg");
        QTest::newRow("blanks around") << QStringLiteral("  p.jpg\t") << QStringLiteral("{base}/uploads/p.jpg");
        QTest::newRow("upper-case scheme is a file name") << QStringLiteral("HTTP://x")
                                                          << QStringLiteral("{base}/uploads/HTTP://x");
        QTest::newRow("blank") << QStringLiteral("  ") << QString();
    }

    void photoAddresses()
    {
        QFETCH(QString, photo);
        QFETCH(QString, address);
        QCOMPARE(PlayerProjectProfile::absolutePhoto(photo), address.replace(u"{base}"_s, m_server->baseUrl()));
    }

    void mosaicDots_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("dots");
        QTest::newRow("card") << 0 << QList<int>{0, 1, 4};
        QTest::newRow("diary") << 1 << QList<int>{1, 3, 4};
        QTest::newRow("readiness") << 2 << QList<int>{2, 4, 5};
        QTest::newRow("activity") << 3 << QList<int>{3, 4, 7};
        QTest::newRow("matches") << 4 << QList<int>{0, 4};
        QTest::newRow("testing") << 5 << QList<int>{2, 4, 5};
        QTest::newRow("health") << 6 << QList<int>{4, 6};
        QTest::newRow("documents") << 7 << QList<int>{4, 6, 7};
    }

    void mosaicDots()
    {
        QFETCH(int, position);
        QFETCH(QList<int>, dots);
        QCOMPARE(PlayerProjectProfile::mosaicDots(position), dots);
    }

    void avatarWithoutPhotoShowsInitialsWithoutRequest()
    {
        const player_project::PlayerAvatar avatar(QStringLiteral(" "), QStringLiteral("Анна Ли"), 38);
        QVERIFY(avatar.showsInitials());
        QVERIFY(!avatar.photo());
        QCOMPARE(avatar.fallbackText(), QStringLiteral("АЛ"));
        QCOMPARE(avatar.look().cornerRadius, 19.0);
        QCOMPARE(m_server->requests().size(), 0);
    }

    void avatarShowsThePhotoFromTheServer()
    {
        m_server->on(QStringLiteral("/uploads/p1.png"), ScriptedReply::raw(pngBytes(), "image/png"));
        const player_project::PlayerAvatar avatar(QStringLiteral("p1.png"), QStringLiteral("Анна Ли"), 42);
        QTRY_COMPARE(avatar.photo()->loadState(), CustomImageView::LoadState::loaded);
        QVERIFY(!avatar.showsInitials());
        QCOMPARE(m_server->requestCount(QStringLiteral("/uploads/p1.png")), 1);
    }

    // Whatever keeps the photo away, the initials take its place, never the kit's "not found"
    // picture.
    void avatarFallsBackToInitials_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("not found") << ScriptedReply::json(QJsonObject{{"error", "no"}}, 404);
        QTest::newRow("html page") << ScriptedReply::html(200);
        QTest::newRow("bytes that are no image") << ScriptedReply::raw("\xff\xfe\x00garbage", "image/png");
        QTest::newRow("dropped") << ScriptedReply::drop();
    }

    void avatarFallsBackToInitials()
    {
        QFETCH(ScriptedReply, reply);
        m_server->on(QStringLiteral("/media/broken.png"), reply);
        const player_project::PlayerAvatar avatar(QStringLiteral("/media/broken.png"), QStringLiteral("ян"), 42);
        QSignalSpy failed(&avatar, &PhotoInitialsAvatar::photoFailed);
        QVERIFY(!avatar.showsInitials());
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(avatar.showsInitials());
        QVERIFY(avatar.photo()->isHidden());
        QCOMPARE(avatar.fallbackText(), QStringLiteral("Я"));
    }
};

VELMORANDA_TEST(PlayerProjectProfileTest)
#include "player_project_profile_test.moc"
