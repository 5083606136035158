#include "tests/support/test_registry.h"
#include "widgets/flow_layout.h"

#include <QTest>
#include <QWidget>

namespace {

// A child with a fixed size hint, so the arithmetic does not depend on fonts or style.
class Box : public QWidget
{
public:
    Box(QSize hint, QWidget *parent)
        : QWidget(parent)
        , m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

} // namespace

class FlowLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three 100 × 20 boxes with 10 px gaps: 320 px hold all three, 300 px push the third down,
    // 150 px give each its own line, and a box wider than the line keeps a line to itself.
    void wrapsToTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("height");
        QTest::newRow("one line") << 320 << QList<QPoint>{{0, 0}, {110, 0}, {220, 0}} << 20;
        QTest::newRow("third wraps") << 300 << QList<QPoint>{{0, 0}, {110, 0}, {0, 30}} << 50;
        QTest::newRow("one per line") << 150 << QList<QPoint>{{0, 0}, {0, 30}, {0, 60}} << 80;
        QTest::newRow("narrower than a box") << 60 << QList<QPoint>{{0, 0}, {0, 30}, {0, 60}} << 80;
    }
    void wrapsToTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QList<QPoint>, positions);
        QFETCH(int, height);
        QWidget host;
        auto *flow = new FlowLayout(&host, 10, 10);
        flow->setContentsMargins(0, 0, 0, 0);
        QList<Box *> boxes;
        for (int i = 0; i < 3; ++i) {
            boxes.append(new Box(QSize(100, 20), &host));
            flow->addWidget(boxes.last());
        }
        QCOMPARE(flow->heightForWidth(width), height);
        flow->setGeometry(QRect(0, 0, width, height));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(boxes[i]->pos(), positions[i]);
        QCOMPARE(boxes[0]->width(), std::min(width, 100));
    }

    void hiddenItemsTakeNoPlace()
    {
        QWidget host;
        auto *flow = new FlowLayout(&host, 10, 10);
        flow->setContentsMargins(0, 0, 0, 0);
        auto *first = new Box(QSize(100, 20), &host);
        auto *hidden = new Box(QSize(100, 20), &host);
        auto *last = new Box(QSize(100, 20), &host);
        for (QWidget *box : {first, hidden, last})
            flow->addWidget(box);
        hidden->hide();
        flow->setGeometry(QRect(0, 0, 215, 20));
        QCOMPARE(last->pos(), QPoint(110, 0));
        QCOMPARE(flow->heightForWidth(215), 20);
    }

    void ownsAndReleasesItsItems()
    {
        QWidget host;
        auto *flow = new FlowLayout(&host);
        flow->addWidget(new Box(QSize(10, 10), &host));
        flow->addWidget(new Box(QSize(10, 10), &host));
        QCOMPARE(flow->count(), 2);
        delete flow->takeAt(0);
        QCOMPARE(flow->count(), 1);
        QVERIFY(!flow->takeAt(5));
        QVERIFY(!flow->itemAt(1));
    }
};

VELMORANDA_TEST(FlowLayoutTest)

#include "flow_layout_test.moc"
