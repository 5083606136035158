#include "core/network/endpoints.h"
#include "presentation/training_graphics/tg_analytics_assets.h"
#include "presentation/training_graphics/tg_analytics_object_library.h"
#include "presentation/training_graphics/tg_analytics_toolbar.h"
#include "tests/support/test_registry.h"

#include <QTest>

class TgAnalyticsObjectLibraryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rosterPlayersBecomeTokens()
    {
        const QList<QVariantMap> roster = {
            {{u"full_name"_qs, u"Иван Петров"_qs}, {u"number"_qs, 9}, {u"id"_qs, 41}},
            {{u"name"_qs, u"Олег Сидоров"_qs}, {u"position"_qs, u"Вратарь"_qs}, {u"number"_qs, 1}},
            {{u"shirt_number"_qs, 10}},
        };
        const QList<TgAnalyticsObjectSpec> list = TgAnalyticsObjectLibrary::objects(roster);
        // Three players, five props, no unbound player, 73 board pictures.
        QCOMPARE(list.size(), 3 + 5 + 73);

        const TgAnalyticsObjectSpec keeper = list.at(1);
        QCOMPARE(keeper.label, u"№1 · Олег Сидоров"_qs);
        QCOMPARE(keeper.size, 74.0);
        QCOMPARE(keeper.color, std::optional<quint32>(0xFF0EA5E9));
        QCOMPARE(keeper.subtitle, u"Вратарь"_qs);
        QCOMPARE(keeper.category, u"Состав"_qs);
        QCOMPARE(TgAnalyticsAssets::queryValue(keeper.asset, u"ring"_qs), u"4279150057"_qs);
        QCOMPARE(TgAnalyticsAssets::queryValue(keeper.asset, u"role"_qs), u"goalkeeper"_qs);
        QCOMPARE(TgAnalyticsAssets::queryValue(keeper.asset, u"id"_qs), u"player_1"_qs);

        const TgAnalyticsObjectSpec first = list.at(0);
        QCOMPARE(first.size, 70.0);
        QCOMPARE(first.subtitle, u"Игрок состава"_qs);
        const auto parsed = TgAnalyticsAssets::parseAddress(first.asset);
        QVERIFY(parsed);
        QCOMPARE(parsed->host, u"player-avatar"_qs);
        QStringList keys;
        for (const auto &item : parsed->query)
            keys.append(item.first);
        QCOMPARE(keys, (QStringList{u"id"_qs, u"name"_qs, u"number"_qs, u"avatar"_qs, u"ring"_qs, u"team"_qs, u"role"_qs}));
        QCOMPARE(TgAnalyticsAssets::queryValue(first.asset, u"name"_qs), u"Иван Петров"_qs);
        QCOMPARE(TgAnalyticsAssets::queryValue(first.asset, u"ring"_qs), u"4278232912"_qs);
        QVERIFY(!first.asset.contains(u' ')); // values are percent-encoded

        const TgAnalyticsObjectSpec nameless = list.at(2);
        QCOMPARE(nameless.label, u"№10 · Игрок"_qs);
    }

    void nullNumberCountsAsMissing()
    {
        const QVariantMap player{{u"name"_qs, u"Аня"_qs}, {u"number"_qs, u"null"_qs}};
        const TgAnalyticsObjectSpec spec = TgAnalyticsObjectLibrary::playerSpec(player, 4);
        QCOMPARE(spec.label, u"Аня"_qs);
        QCOMPARE(TgAnalyticsAssets::queryValue(spec.asset, u"number"_qs), u"5"_qs);
    }

    void nameFallsBackToLastAndFirstName()
    {
        QCOMPARE(TgAnalyticsObjectLibrary::playerName({{u"first_name"_qs, u"Иван"_qs}, {u"surname"_qs, u" Петров "_qs}}),
                 u"Петров Иван"_qs);
        QCOMPARE(TgAnalyticsObjectLibrary::playerName({{u"firstName"_qs, u"Иван"_qs}}), u"Иван"_qs);
        QCOMPARE(TgAnalyticsObjectLibrary::playerName({{u"fio"_qs, u"  "_qs}}), u"Игрок"_qs);
    }

    void avatarAddresses_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        const QString base = Endpoints::apiBase();
        QTest::newRow("absolute") << u"https://cdn.example/a.png"_qs << u"https://cdn.example/a.png"_qs;
        QTest::newRow("scheme-relative") << u"//cdn.example/a.png"_qs << u"https://cdn.example/a.png"_qs;
        QTest::newRow("rooted") << u"/uploads/a.png"_qs << base + u"/uploads/a.png"_qs;
        QTest::newRow("relative") << u"uploads/a.png"_qs << base + u"/uploads/a.png"_qs;
        QTest::newRow("none") << QString() << QString();
    }

    void avatarAddresses()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QVariantMap player;
        if (!stored.isEmpty())
            player.insert(u"photo_url"_qs, stored);
        QCOMPARE(TgAnalyticsObjectLibrary::playerAvatar(player), expected);
    }

    void emptyRosterListsPropsUnboundPlayerAndPictures()
    {
        const QList<TgAnalyticsObjectSpec> list = TgAnalyticsObjectLibrary::objects({});
        QCOMPARE(list.size(), 79);
        QCOMPARE(list.at(5).label, u"Игрок без привязки"_qs);
        QCOMPARE(list.at(5).color, std::optional<quint32>(0xFF00A750));
        QCOMPARE(TgAnalyticsObjectLibrary::categories(list),
                 (QStringList{u"Все"_qs, u"Тактика"_qs, u"Состав"_qs, u"Игроки"_qs, u"Тренеры"_qs, u"Ворота"_qs,
                              u"Инвентарь"_qs, u"Бег"_qs, u"Передача"_qs, u"Позиция"_qs, u"Прыжок"_qs, u"Вратарь"_qs}));
        QCOMPARE(TgAnalyticsObjectLibrary::categories(TgAnalyticsObjectLibrary::objects({{{u"name"_qs, u"A"_qs}}})).mid(1, 2),
                 (QStringList{u"Состав"_qs, u"Тактика"_qs}));
    }

    void boardPictureRecords_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("category");
        QTest::addColumn<double>("size");
        const QString folder = u"assets/training/stamps/"_qs;
        QTest::newRow("goal") << folder + u"vorota1/back.png"_qs << u"Ворота · back"_qs << u"Ворота"_qs << 104.0;
        QTest::newRow("ladder") << folder + u"props/ladder.svg"_qs << u"Координационная лестница"_qs << u"Инвентарь"_qs << 96.0;
        QTest::newRow("flag on feet") << folder + u"props/flag_feet.svg"_qs << u"Флаг на основании"_qs << u"Инвентарь"_qs << 62.0;
        QTest::newRow("cap") << folder + u"props/cap.svg"_qs << u"Фишка"_qs << u"Инвентарь"_qs << 48.0;
        QTest::newRow("coach") << folder + u"coach/female.png"_qs << u"Тренер · женщина"_qs << u"Тренеры"_qs << 70.0;
        QTest::newRow("player pose") << folder + u"player_f/goalkeeper.png"_qs << u"Игрок · женщина · вратарь"_qs << u"Игроки"_qs << 72.0;
        QTest::newRow("run figure") << folder + u"run_svg/frontal_links.svg"_qs << u"Бег · фронтально"_qs << u"Бег"_qs << 72.0;
        QTest::newRow("stand figure") << folder + u"stand_svg/back_angle_left.svg"_qs << u"Позиция · задний угол слева"_qs << u"Позиция"_qs << 72.0;
    }

    void boardPictureRecords()
    {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QFETCH(QString, category);
        QFETCH(double, size);
        const TgAnalyticsObjectSpec spec = TgAnalyticsObjectLibrary::boardStampSpec(path);
        QCOMPARE(spec.label, label);
        QCOMPARE(spec.category, category);
        QCOMPARE(spec.size, size);
        QVERIFY(!spec.color);
        QVERIFY(spec.subtitle.isEmpty());
    }

    void boardPicturesAreTheCatalogue()
    {
        const QStringList &paths = TgAnalyticsObjectLibrary::boardStampPaths();
        QCOMPARE(paths.size(), 73);
        QCOMPARE(paths.first(), u"assets/training/stamps/player_m/run.png"_qs);
        QCOMPARE(paths.last(), u"assets/training/stamps/vrat_svg/front_right.svg"_qs);
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), 73);
    }

    void filtersByCategoryAndQuery_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("count");
        QTest::newRow("angle views") << u"Все"_qs << u"угол"_qs << 16;
        QTest::newRow("goalkeepers") << u"Все"_qs << u" ВРАТАРЬ "_qs << 12;
        QTest::newRow("props category") << u"Тактика"_qs << QString() << 5;
        QTest::newRow("category and query") << u"Бег"_qs << u"слева"_qs << 5;
        QTest::newRow("nothing") << u"Все"_qs << u"zzz"_qs << 0;
    }

    void filtersByCategoryAndQuery()
    {
        QFETCH(QString, category);
        QFETCH(QString, query);
        QFETCH(int, count);
        const auto list = TgAnalyticsObjectLibrary::objects({});
        QCOMPARE(TgAnalyticsObjectLibrary::filter(list, category, query).size(), count);
    }

    void teamSubtitle()
    {
        QCOMPARE(TgAnalyticsObjectLibrary::subtitleForTeam(u" U-17 "_qs), u"U-17 · состав и библиотека редактора"_qs);
        QCOMPARE(TgAnalyticsObjectLibrary::subtitleForTeam(u"  "_qs), u"Состав и библиотека из графического редактора"_qs);
    }

    void toolbarTexts()
    {
        QCOMPARE(TgAnalyticsToolbarTexts::widthLabel(5), u"5 px"_qs);
        QCOMPARE(TgAnalyticsToolbarTexts::widthLabel(7.5), u"7.5 px"_qs);
        QVERIFY(TgAnalyticsToolbarTexts::isCurrentWidth(5.004, 5));
        QVERIFY(!TgAnalyticsToolbarTexts::isCurrentWidth(7.5, 8));
        QCOMPARE(TgAnalyticsToolbarTexts::colorName(0xFFFFFFFF), u"Белый"_qs);
        QCOMPARE(TgAnalyticsToolbarTexts::colorName(0xFF123456), u"Цвет"_qs);
        QCOMPARE(TgAnalyticsToolbarTexts::countBadge(1), u"1 объектов"_qs);
    }
};

VELMORANDA_TEST(TgAnalyticsObjectLibraryTest)
#include "tg_analytics_object_library_test.moc"
