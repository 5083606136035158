#include "core/expantiontile/src/core/expansion_tile_custom.h"
#include "core/expantiontile/src/types/expansion_tile_border_item.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"
#include "toolkit/page_state_store.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;
using toolkit::PageStateStore;

namespace {

// A page with its own state store holding a section that the tile is placed in, as a help
// page lists its questions; counts how often the answer is built.
struct TilePage
{
    explicit TilePage(const QString &sectionKey = {})
        : window(testing::showInWindow(page, QSize(480, 640)))
    {
        PageStateStore::attachTo(page);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(section);
        new QVBoxLayout(section);
        layout->addStretch();
        PageStateStore::setStorageKey(section, sectionKey);
    }

    ~TilePage() { delete window; }

    ExpansionTileCustom *addTile(const QString &tileKey = {}, QColor iconColor = Qt::red)
    {
        ExpansionTileBorderItem item;
        item.title = QStringLiteral("Как отменить бронирование?");
        item.children = [this] {
            ++childBuilds;
            auto *answer = new QLabel(QStringLiteral("В разделе «Бронирования»."));
            answer->setObjectName(QStringLiteral("answer"));
            return QList<QWidget *>{answer};
        };
        item.childrenPadding = QMargins(16, 0, 16, 12);
        item.iconColor = iconColor;
        item.decoration.borderRadius = 12;
        ExpansionTileCustom *tile = item.build();
        PageStateStore::setStorageKey(tile, tileKey);
        section->layout()->addWidget(tile);
        tile->show();
        return tile;
    }

    QWidget *page = new QWidget;
    QWidget *section = new QWidget(page);
    QWidget *window;
    int childBuilds = 0;
};

void tap(ExpansionTileCustom *tile)
{
    testing::click(tile->findChild<QWidget *>(QStringLiteral("expansionTileHeader")));
}

} // namespace

class ExpansionTileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewTileIsClosedWithoutItsChildren()
    {
        testing::ManualClock clock;
        TilePage page(QStringLiteral("faq"));
        ExpansionTileCustom *tile = page.addTile(QStringLiteral("q1"));
        QVERIFY(!tile->isExpanded());
        QVERIFY(!tile->areChildrenBuilt());
        QVERIFY(!tile->findChild<QWidget *>(QStringLiteral("answer")));
        QCOMPARE(page.childBuilds, 0);
        QCOMPARE(tile->findChild<QWidget *>(QStringLiteral("expansionTileClip"))->height(), 0);
    }

    void opensOverTwoHundredMilliseconds()
    {
        testing::ManualClock clock;
        TilePage page;
        ExpansionTileCustom *tile = page.addTile();
        tap(tile);
        QVERIFY(tile->isExpanded());
        QVERIFY(tile->areChildrenBuilt());
        clock.advance(100ms);
        QVERIFY(tile->animationValue() > 0.4 && tile->animationValue() < 0.6);
        // Eased in: the block and the arrow lag behind the animation's own value.
        QVERIFY(tile->heightFactor() < tile->animationValue());
        QVERIFY(tile->iconTurns() < 0.25);
        clock.advance(112ms);
        QCOMPARE(tile->animationValue(), 1.0);
        QCOMPARE(tile->iconTurns(), 0.5);
        auto *answer = tile->findChild<QWidget *>(QStringLiteral("answer"));
        QVERIFY(answer && answer->isVisible());
        QTRY_VERIFY(tile->findChild<QWidget *>(QStringLiteral("expansionTileClip"))->height() >= answer->height());
    }

    void aSecondQuickTapTurnsBackFromWhereItStands()
    {
        testing::ManualClock clock;
        TilePage page;
        ExpansionTileCustom *tile = page.addTile();
        tap(tile);
        clock.advance(96ms);
        const qreal turnedAt = tile->animationValue();
        QVERIFY(turnedAt > 0.3 && turnedAt < 0.7);
        tap(tile);
        QVERIFY(!tile->isExpanded());
        clock.advance(16ms);
        // Going down from where it stood, not jumping to either end.
        QVERIFY(tile->animationValue() < turnedAt);
        QVERIFY(tile->animationValue() > 0.1);
        QVERIFY(tile->areChildrenBuilt());
        clock.advance(200ms);
        QCOMPARE(tile->animationValue(), 0.0);
        QVERIFY(!tile->isExpanded());
        QVERIFY(!tile->areChildrenBuilt());
    }

    void closingDropsTheChildrenOnlyWhenItHasFinished()
    {
        testing::ManualClock clock;
        TilePage page;
        ExpansionTileCustom *tile = page.addTile();
        tap(tile);
        clock.advance(240ms);
        QPointer<QWidget> answer = tile->findChild<QWidget *>(QStringLiteral("answer"));
        QVERIFY(answer);
        tap(tile);
        clock.advance(176ms);
        QVERIFY(answer);
        QVERIFY(tile->areChildrenBuilt());
        clock.advance(48ms);
        QVERIFY(!tile->areChildrenBuilt());
        QTRY_VERIFY(answer.isNull());
        QCOMPARE(tile->findChild<QWidget *>(QStringLiteral("expansionTileClip"))->height(), 0);
        // Opening again builds a fresh answer.
        tap(tile);
        QCOMPARE(page.childBuilds, 2);
    }

    void aRebuiltTileStartsAsItWasLeft_data()
    {
        QTest::addColumn<QString>("sectionKey");
        QTest::addColumn<QString>("firstKey");
        QTest::addColumn<QString>("secondKey");
        QTest::addColumn<bool>("startsOpen");
        QTest::newRow("key on the tile") << QString() << QStringLiteral("q1") << QStringLiteral("q1") << true;
        QTest::newRow("key on an ancestor") << QStringLiteral("faq") << QString() << QString() << true;
        QTest::newRow("keys on both") << QStringLiteral("faq") << QStringLiteral("q1") << QStringLiteral("q1") << true;
        QTest::newRow("another key") << QString() << QStringLiteral("q1") << QStringLiteral("q2") << false;
        QTest::newRow("no keys at all") << QString() << QString() << QString() << false;
    }

    void aRebuiltTileStartsAsItWasLeft()
    {
        QFETCH(QString, sectionKey);
        QFETCH(QString, firstKey);
        QFETCH(QString, secondKey);
        QFETCH(bool, startsOpen);
        testing::ManualClock clock;
        TilePage page(sectionKey);
        ExpansionTileCustom *first = page.addTile(firstKey);
        tap(first);
        clock.advance(240ms);
        delete first;

        ExpansionTileCustom *second = page.addTile(secondKey);
        QCOMPARE(second->isExpanded(), startsOpen);
        QCOMPARE(second->areChildrenBuilt(), startsOpen);
        // Found open, it is fully open at once, the arrow already turned.
        QCOMPARE(second->animationValue(), startsOpen ? 1.0 : 0.0);
        QCOMPARE(second->iconTurns(), startsOpen ? 0.5 : 0.0);
    }

    void aClosedTileIsRememberedClosed()
    {
        testing::ManualClock clock;
        TilePage page;
        ExpansionTileCustom *first = page.addTile(QStringLiteral("q1"));
        tap(first);
        clock.advance(240ms);
        tap(first);
        clock.advance(240ms);
        delete first;
        QVERIFY(!page.addTile(QStringLiteral("q1"))->isExpanded());
    }

    void nothingOutlivesThePage()
    {
        testing::ManualClock clock;
        const auto tileIn = [](QWidget *page) {
            ExpansionTileItem item;
            item.title = QStringLiteral("Вопрос");
            item.children = [] { return QList<QWidget *>{new QLabel(QStringLiteral("Ответ"))}; };
            auto *tile = item.build(page);
            PageStateStore::setStorageKey(tile, QStringLiteral("q1"));
            return tile;
        };
        auto *navigator = new toolkit::Navigator({});
        navigator->setAnimationsEnabled(false);
        std::unique_ptr<QWidget> window(testing::showInWindow(navigator, QSize(480, 640)));
        auto *firstPage = new QWidget;
        ExpansionTileCustom *firstTile = tileIn(firstPage);
        navigator->offAll(firstPage);
        tap(firstTile);
        clock.advance(240ms);
        QVERIFY(firstTile->isExpanded());

        // The same identifier on the next page names another page's tile.
        auto *secondPage = new QWidget;
        ExpansionTileCustom *secondTile = tileIn(secondPage);
        navigator->push(secondPage);
        QTRY_VERIFY(secondTile->isVisible());
        QVERIFY(!secondTile->isExpanded());
    }

    void theArrowStaysBlackWhateverTheIconColour()
    {
        testing::ManualClock clock;
        TilePage page;
        ExpansionTileCustom *tile = page.addTile({}, QColor(0xE5, 0x39, 0x35));
        tap(tile);
        clock.advance(240ms);
        QCOMPARE(tile->iconColor(), QColor(0xE5, 0x39, 0x35));
        auto *arrow = tile->findChild<QWidget *>(QStringLiteral("expansionTileArrow"));
        QImage drawn(arrow->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        arrow->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                if (pixel.alpha() == 0)
                    continue;
                ++inked;
                QCOMPARE(pixel.rgb() & 0xFFFFFF, 0x000000u);
            }
        }
        QVERIFY(inked > 10);
    }
};

VELMORANDA_TEST(ExpansionTileTest)

#include "expansion_tile_test.moc"
