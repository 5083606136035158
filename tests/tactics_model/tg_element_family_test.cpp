#include "presentation/training_graphics/tg_models.h"
#include "tests/support/test_registry.h"
#include "tests/tactics_model/tg_test_support.h"

#include <QCborArray>
#include <QTest>

using namespace Qt::StringLiterals;

class TgElementFamilyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyWithoutArgumentsKeepsEveryField()
    {
        const QCborArray elements = tgtest::fixture(u"elements_every_kind.json"_s).value(u"elements"_s).toArray();
        for (const QCborValue &value : elements) {
            const TgElementPtr element = tgtest::read(value.toMap());
            QVERIFY(element);
            std::optional<QCborMap> copied;
            switch (element->elementKind()) {
            case TgElementKind::line:
                copied = static_cast<const TgLine &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::rect:
                copied = static_cast<const TgRect &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::circle:
                copied = static_cast<const TgCircle &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::text:
                copied = static_cast<const TgText &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::stamp:
                copied = static_cast<const TgStamp &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::polyline:
                copied = static_cast<const TgPolyline &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::zone:
                copied = static_cast<const TgZone &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::editableCurve:
                copied = static_cast<const TgEditableCurve &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::wavy:
                copied = static_cast<const TgWavy &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::editableWavy:
                copied = static_cast<const TgEditableWavy &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::spring:
                copied = static_cast<const TgSpring &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::editableSpring:
                copied = static_cast<const TgEditableSpring &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::spiral:
                copied = static_cast<const TgSpiral &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::editableSpiral:
                copied = static_cast<const TgEditableSpiral &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::zigzag:
                copied = static_cast<const TgZigzag &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::editableZigzag:
                copied = static_cast<const TgEditableZigzag &>(*element).copyWith({}).toJson();
                break;
            case TgElementKind::group:
            case TgElementKind::curve:
                break; // no copyWith
            }
            if (copied)
                QCOMPARE(tgtest::text(*copied), tgtest::text(element->toJson()));
        }
    }

    void copyChangesOnlyTheGivenFields()
    {
        TgLine line;
        line.id = u"1"_s;
        line.layer = u"players"_s;
        line.locked = true;
        line.dash = QList<double>{3, 1};
        const TgLine copy = line.copyWith({.id = u"2"_s, .name = u"Пас"_s, .width = 9, .end = LineEnd::arrow});
        QCOMPARE(copy.id, u"2"_s);
        QCOMPARE(copy.name, std::optional<QString>(u"Пас"_s));
        QCOMPARE(copy.width, 9.0);
        QCOMPARE(copy.end, LineEnd::arrow);
        QCOMPARE(copy.layer, u"players"_s);
        QVERIFY(copy.locked);
        QCOMPARE(copy.dash, line.dash);
        QCOMPARE(copy.color, line.color);
    }

    void oscillationCopiesKeepIdAndUnchangeableFields()
    {
        TgSpring spring;
        spring.id = u"s"_s;
        spring.kind = LineKind::dotted;
        spring.lineEnd = LineEnd::diamond;
        const TgSpring springCopy = spring.copyWith({.amplitude = 50});
        QCOMPARE(springCopy.id, u"s"_s);
        QCOMPARE(springCopy.kind, LineKind::dotted);
        QCOMPARE(springCopy.lineEnd, LineEnd::diamond);
        QCOMPARE(springCopy.amplitude, 50.0);

        TgSpiral spiral;
        spiral.id = u"p"_s;
        spiral.grow = 2;
        const TgSpiral spiralCopy = spiral.copyWith({.turns = 3, .lineEnd = LineEnd::arrow});
        QCOMPARE(spiralCopy.id, u"p"_s);
        QCOMPARE(spiralCopy.grow, 2.0);
        QCOMPARE(spiralCopy.turns, 3.0);
        QCOMPARE(spiralCopy.lineEnd, LineEnd::arrow);

        TgEditableZigzag zigzag;
        zigzag.id = u"z"_s;
        const TgEditableZigzag zigzagCopy = zigzag.copyWith({.id = u"z2"_s, .showControlPoints = true});
        QCOMPARE(zigzagCopy.id, u"z2"_s);
        QVERIFY(zigzagCopy.showControlPoints);
        QCOMPARE(zigzagCopy.elementKind(), TgElementKind::editableZigzag);
    }

    void stampColourIsReplacedButNeverRemoved()
    {
        TgStamp stamp;
        stamp.asset = u"assets/a.svg"_s;
        stamp.color = 0xFF112233;
        QCOMPARE(stamp.copyWith({.color = 0xFF445566}).color, std::optional<TgColor>(0xFF445566));
        const TgStamp kept = stamp.copyWith({.size = 30});
        QCOMPARE(kept.color, std::optional<TgColor>(0xFF112233));
        QCOMPARE(kept.asset, u"assets/a.svg"_s);
    }

    void playerColoursEqualityCoversEveryField()
    {
        const PlayerColors a;
        const PlayerColors b = a.copyWith({.isProp = true});
        QVERIFY(a != b);
        QVERIFY(a == a.copyWith({}));
        QCOMPARE(qHash(a), qHash(a.copyWith({})));
        QVERIFY(a != a.copyWith({.socks = 0xFF000000}));
    }

    void enumNamesRoundTrip()
    {
        QCOMPARE(tgEnumName(BorderKind::doubleLine), u"doubleLine"_s);
        QCOMPARE(tgEnumName(TgTool::editPoints), u"editPoints"_s);
        QCOMPARE(tgEnumFromName<TgFieldView>(u"topHalf"), std::optional<TgFieldView>(TgFieldView::topHalf));
        QCOMPARE(tgEnumFromName<LineKind>(u"Dashed"), std::optional<LineKind>());
    }
};

VELMORANDA_TEST(TgElementFamilyTest)
#include "tg_element_family_test.moc"
