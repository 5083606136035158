#include "presentation/training_graphics/tg_analytics_object_library_panel.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include "widgets/custom_image_view.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Types any text (the test library's own typing knows Latin-1 only).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QList<QAbstractButton *> cards(const QWidget *panel)
{
    return panel->findChildren<QAbstractButton *>(u"tgAnalyticsObjectCard"_qs);
}

QStringList cardLabels(const QWidget *panel)
{
    QStringList labels;
    for (const QAbstractButton *card : cards(panel))
        labels << card->accessibleName();
    return labels;
}

QAbstractButton *chip(const QWidget *panel, const QString &category)
{
    for (QAbstractButton *button : panel->findChildren<QAbstractButton *>(u"tgAnalyticsObjectCategory"_qs)) {
        if (button->text() == category)
            return button;
    }
    return nullptr;
}

// A panel in a shown window of the given size.
struct PanelFixture
{
    explicit PanelFixture(QList<QVariantMap> players = {}, QString team = {}, QSize size = QSize(590, 760))
    {
        panel = new TgAnalyticsObjectLibraryPanel(std::move(team), std::move(players));
        window = testing::showInWindow(panel, size);
    }
    ~PanelFixture() { delete window; }

    QLineEdit *search() const { return testing::findByName<QLineEdit>(panel, u"tgAnalyticsObjectSearch"_qs); }
    QLabel *empty() const { return testing::findByName<QLabel>(panel, u"tgAnalyticsObjectEmpty"_qs); }

    TgAnalyticsObjectLibraryPanel *panel = nullptr;
    QWidget *window = nullptr;
};

} // namespace

// The object library panel's filters, categories, cards and results, offscreen.
class TgAnalyticsObjectLibraryPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsEverythingUnderAll()
    {
        PanelFixture f;
        QCOMPARE(f.panel->selectedCategory(), u"Все"_qs);
        QCOMPARE(cards(f.panel).size(), 79);
        QVERIFY(!f.empty()->isVisibleTo(f.window));
        QCOMPARE(f.search()->placeholderText(), u"Поиск игрока или объекта"_qs);
        QCOMPARE(testing::findByName<QLabel>(f.panel, u"tgAnalyticsObjectLibraryTitle"_qs)->text(),
                 u"Объекты Rovuzedu Davudure"_qs);
        QCOMPARE(testing::findByName<QLabel>(f.panel, u"tgAnalyticsObjectLibrarySubtitle"_qs)->accessibleName(),
                 u"Состав и библиотека из графического редактора"_qs);

        QStringList chips;
        for (QAbstractButton *button : f.panel->findChildren<QAbstractButton *>(u"tgAnalyticsObjectCategory"_qs))
            chips << button->text();
        QCOMPARE(chips, (QStringList{u"Все"_qs, u"Тактика"_qs, u"Состав"_qs, u"Игроки"_qs, u"Тренеры"_qs,
                                     u"Ворота"_qs, u"Инвентарь"_qs, u"Бег"_qs, u"Передача"_qs, u"Позиция"_qs,
                                     u"Прыжок"_qs, u"Вратарь"_qs}));
        QVERIFY(chip(f.panel, u"Все"_qs)->isChecked());
    }

    // After the five props and the unbound player come the board's 73 stamp pictures, every one
    // by name and in this order. Bugs caught: a picture dropped, renamed or moved (a series
    // built from the wrong list of directions is one of these).
    void boardPicturesAreTheWholeCatalogueInOrder()
    {
        const QStringList pictures{
            u"player_m/run.png"_qs, u"player_m/pass.png"_qs, u"player_m/stand.png"_qs, u"player_m/jump.png"_qs,
            u"player_m/goalkeeper.png"_qs,
            u"player_f/run.png"_qs, u"player_f/pass.png"_qs, u"player_f/stand.png"_qs, u"player_f/jump.png"_qs,
            u"player_f/goalkeeper.png"_qs,
            u"coach/male.png"_qs, u"coach/female.png"_qs,
            u"vorota1/back.png"_qs, u"vorota1/front.png"_qs, u"vorota1/left.png"_qs, u"vorota1/right.png"_qs,
            u"props/cap.svg"_qs, u"props/cone.svg"_qs, u"props/dummy.svg"_qs, u"props/flag_feet.svg"_qs,
            u"props/flag.svg"_qs, u"props/front.svg"_qs, u"props/ladder.svg"_qs, u"props/landscape.png"_qs,
            u"props/neutral.png"_qs, u"props/pole.svg"_qs, u"props/ring.svg"_qs,
            u"run_svg/front_left.svg"_qs, u"run_svg/front_angle_left.svg"_qs, u"run_svg/front_angle_right.svg"_qs,
            u"run_svg/side_left.svg"_qs, u"run_svg/side_right.svg"_qs, u"run_svg/back_left.svg"_qs,
            u"run_svg/back_right.svg"_qs, u"run_svg/back_angle_left.svg"_qs, u"run_svg/back_angle_right.svg"_qs,
            u"run_svg/frontal_links.svg"_qs,
            u"pass_svg/front_left.svg"_qs, u"pass_svg/front_angle_left.svg"_qs, u"pass_svg/front_angle_right.svg"_qs,
            u"pass_svg/side_left.svg"_qs, u"pass_svg/side_right.svg"_qs, u"pass_svg/back_left.svg"_qs,
            u"pass_svg/back_right.svg"_qs, u"pass_svg/back_angle_left.svg"_qs, u"pass_svg/back_angle_right.svg"_qs,
            u"pass_svg/front_right.svg"_qs,
            u"stand_svg/front_left.svg"_qs, u"stand_svg/front_angle_left.svg"_qs,
            u"stand_svg/front_angle_right.svg"_qs, u"stand_svg/side_left.svg"_qs, u"stand_svg/side_right.svg"_qs,
            u"stand_svg/back_left.svg"_qs, u"stand_svg/back_right.svg"_qs, u"stand_svg/back_angle_left.svg"_qs,
            u"stand_svg/back_angle_right.svg"_qs, u"stand_svg/front_right.svg"_qs,
            u"jump_svg/front_left.svg"_qs, u"jump_svg/front_right.svg"_qs, u"jump_svg/side_right.svg"_qs,
            u"jump_svg/side_left.svg"_qs, u"jump_svg/back_right.svg"_qs, u"jump_svg/back_left.svg"_qs,
            u"vrat_svg/front_left.svg"_qs, u"vrat_svg/front_angle_left.svg"_qs, u"vrat_svg/front_angle_right.svg"_qs,
            u"vrat_svg/side_left.svg"_qs, u"vrat_svg/side_right.svg"_qs, u"vrat_svg/back_left.svg"_qs,
            u"vrat_svg/back_right.svg"_qs, u"vrat_svg/back_angle_left.svg"_qs, u"vrat_svg/back_angle_right.svg"_qs,
            u"vrat_svg/front_right.svg"_qs
        };
        QStringList expected;
        for (const QString &picture : pictures)
            expected << u"assets/training/stamps/"_qs + picture;

        PanelFixture f;
        QStringList assets;
        for (const QAbstractButton *card : cards(f.panel))
            assets << card->property("asset").toString();
        QCOMPARE(assets.mid(6), expected);
    }

    void categoryAndSearchFilterTheCards_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("count");
        QTest::newRow("props") << u"Инвентарь"_qs << QString() << 11;
        QTest::newRow("tactics") << u"Тактика"_qs << QString() << 5;
        QTest::newRow("seen from an angle") << u"Все"_qs << u"угол"_qs << 16;
        QTest::newRow("goalkeepers, any case") << u"Все"_qs << u"  ВРАТАРЬ "_qs << 12;
        QTest::newRow("query and category") << u"Бег"_qs << u"угол"_qs << 4;
        QTest::newRow("nothing") << u"Все"_qs << u"вертолёт"_qs << 0;
    }

    void categoryAndSearchFilterTheCards()
    {
        QFETCH(QString, category);
        QFETCH(QString, query);
        QFETCH(int, count);
        PanelFixture f;
        testing::click(chip(f.panel, category));
        QCOMPARE(f.panel->selectedCategory(), category);
        QVERIFY(chip(f.panel, category)->isChecked());
        f.search()->setFocus();
        typeText(f.search(), query);
        QCOMPARE(f.panel->query(), query);
        QCOMPARE(cards(f.panel).size(), count);
        QCOMPARE(f.empty()->isVisibleTo(f.window), count == 0);
        QCOMPARE(f.empty()->text(), u"Ничего не найдено"_qs);

        f.search()->clear();
        QCOMPARE(cards(f.panel).size(), TgAnalyticsObjectLibrary::filter(f.panel->objects(), category, {}).size());
        QVERIFY(!f.empty()->isVisibleTo(f.window));
    }

    void rosterComesFirstAndPicksReportTheRecord()
    {
        const QList<QVariantMap> players = {
            {{u"name"_qs, u"Иван Петров"_qs}, {u"number"_qs, 9}},
            {{u"last_name"_qs, u"Сидоров"_qs}, {u"first_name"_qs, u"Олег"_qs}, {u"number"_qs, 1},
             {u"position"_qs, u"Вратарь"_qs}},
        };
        PanelFixture f(players, u"  Динамо  "_qs);
        QCOMPARE(testing::findByName<QLabel>(f.panel, u"tgAnalyticsObjectLibrarySubtitle"_qs)->accessibleName(),
                 u"Динамо · состав и библиотека редактора"_qs);
        QCOMPARE(cardLabels(f.panel).mid(0, 3),
                 (QStringList{u"№9 · Иван Петров"_qs, u"№1 · Сидоров Олег"_qs, u"Мяч"_qs}));
        QCOMPARE(cards(f.panel).size(), 2 + 5 + 73);

        QSignalSpy picked(f.panel, &TgAnalyticsObjectLibraryPanel::picked);
        testing::click(cards(f.panel).at(1));
        QCOMPARE(picked.size(), 1);
        const auto spec = picked.first().first().value<TgAnalyticsObjectSpec>();
        QCOMPARE(spec.label, u"№1 · Сидоров Олег"_qs);
        QCOMPARE(spec.size, 74.0);
        QCOMPARE(spec.subtitle, u"Вратарь"_qs);
        QCOMPARE(spec.color, std::optional<quint32>(0xFF0EA5E9));

        QSignalSpy closed(f.panel, &TgAnalyticsObjectLibraryPanel::closeRequested);
        testing::click(testing::findByName<QAbstractButton>(f.panel, u"tgAnalyticsObjectLibraryClose"_qs));
        QCOMPARE(closed.size(), 1);
    }

    void playerPhotoShowsOrGivesWayToTheNumber()
    {
        testing::ScriptedHttpServer server;
        QFile picture(QStringLiteral(VELMORANDA_TEST_DATA_DIR "/tactics_overlay/stamps/blue.png"));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        server.on(u"/photos/9.png"_qs, testing::ScriptedReply::raw(picture.readAll(), "image/png"));
        server.on(u"/photos/missing.png"_qs, testing::ScriptedReply::raw("no such photo", "text/plain", 404));
        const QList<QVariantMap> players = {
            {{u"name"_qs, u"Иван Петров"_qs}, {u"number"_qs, 9}, {u"photo_url"_qs, server.baseUrl() + u"/photos/9.png"_qs}},
            {{u"name"_qs, u"Олег"_qs}, {u"number"_qs, 5}, {u"avatar"_qs, server.baseUrl() + u"/photos/missing.png"_qs}},
            {{u"name"_qs, u"Без фото"_qs}},
        };
        PanelFixture f(players);
        const QList<QAbstractButton *> roster = cards(f.panel).mid(0, 3);
        auto *shown = roster.at(0)->findChild<CustomImageView *>(u"tgAnalyticsObjectPhoto"_qs);
        auto *broken = roster.at(1)->findChild<CustomImageView *>(u"tgAnalyticsObjectPhoto"_qs);
        QVERIFY(shown && broken);
        QVERIFY(!roster.at(2)->findChild<CustomImageView *>(u"tgAnalyticsObjectPhoto"_qs));

        QTRY_COMPARE(shown->loadState(), CustomImageView::LoadState::loaded);
        QVERIFY(shown->isVisibleTo(f.window));
        QTRY_COMPARE(broken->loadState(), CustomImageView::LoadState::failed);
        QVERIFY(!broken->isVisibleTo(f.window)); // the number shows instead
    }

    void gridHasThreeColumnsWhenWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("wide") << 590 << 3;
        QTest::newRow("narrow") << 320 << 2;
    }

    void gridHasThreeColumnsWhenWide()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        PanelFixture f({}, {}, QSize(width, 700));
        QSet<int> lefts;
        for (QAbstractButton *card : cards(f.panel))
            lefts.insert(card->x());
        QCOMPARE(lefts.size(), columns);
        const QAbstractButton *first = cards(f.panel).first();
        const double ratio = columns == 3 ? 1.08 : 1.25;
        QVERIFY(std::abs(first->width() / double(first->height()) - ratio) < 0.05);
    }

    void placementStaysWithinItsBounds_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("large window") << QSize(1400, 900) << QRect(1400 - 12 - 590, 70, 590, 760);
        QTest::newRow("small window") << QSize(360, 260) << QRect(360 - 12 - 340, 12, 340, 260);
    }

    void placementStaysWithinItsBounds()
    {
        QFETCH(QSize, window);
        QFETCH(QRect, expected);
        QWidget any;
        QCOMPARE(TgAnalyticsObjectLibraryPanel::placement(window, any), expected);
    }
};

VELMORANDA_TEST(TgAnalyticsObjectLibraryPanelTest)
#include "tg_analytics_object_library_panel_test.moc"
