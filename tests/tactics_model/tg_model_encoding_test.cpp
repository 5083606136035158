#include "presentation/training_graphics/tg_models.h"
#include "tests/support/test_registry.h"
#include "tests/tactics_model/tg_test_support.h"

#include <QCborArray>
#include <QTest>

using namespace Qt::StringLiterals;
using tgtest::json;

class TgModelEncodingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An overlay file with every kind, written in the encoding's own key order, reads into the
    // kinds its tags name and writes back byte for byte.
    void everyKindReadsAndWritesBackUnchanged()
    {
        const QCborArray elements = tgtest::fixture(u"elements_every_kind.json"_s).value(u"elements"_s).toArray();
        QCOMPARE(elements.size(), 19);
        for (const QCborValue &value : elements) {
            const QCborMap map = value.toMap();
            const TgElementPtr element = tgtest::read(map);
            QVERIFY(element);
            QCOMPARE(element->typeTag(), map.value(u"type"_s).toString());
            QCOMPARE(tgtest::text(element->toJson()), tgtest::text(map));
        }
    }

    void fixtureFieldsLandInTheirFields()
    {
        const QCborArray elements = tgtest::fixture(u"elements_every_kind.json"_s).value(u"elements"_s).toArray();

        const auto line = tgtest::readAs<TgLine>(elements.at(0).toMap());
        QVERIFY(line);
        QCOMPARE(line->layer, u"players"_s);
        QVERIFY(line->locked);
        QCOMPARE(line->name, std::optional<QString>(u"Пас"_s));
        QCOMPARE(line->createdAt, std::optional<qint64>(1700000000123));
        QCOMPARE(line->b, QPointF(300, 40));
        QCOMPARE(line->color, TgColor(0xFFFF0000));
        QCOMPARE(line->cap, TgStrokeCap::butt);
        QCOMPARE(line->join, TgStrokeJoin::bevel);
        QCOMPARE(line->dash, TgDash(QList<double>{8, 4.5}));
        QCOMPARE(line->curveMode, TgLineCurve::curved);
        QCOMPARE(line->curveAmount, -0.4);

        const auto text = tgtest::readAs<TgText>(elements.at(3).toMap());
        QVERIFY(text);
        QCOMPARE(text->weight, 800);
        QCOMPARE(text->alignment, TgTextAlign::justify);
        QCOMPARE(text->fontFamily, std::optional<QString>(u"DejaVu Sans"_s));
        QCOMPARE(text->name, std::optional<QString>(u"analytics_text"_s));

        const auto stamp = tgtest::readAs<TgStamp>(elements.at(4).toMap());
        QVERIFY(stamp);
        QCOMPARE(stamp->color, std::optional<TgColor>(0xFFF44336));
        QVERIFY(stamp->playerColors);
        QCOMPARE(stamp->playerColors->jersey, TgColor(0xFFFF0000));
        QVERIFY(stamp->playerColors->isProp);

        const auto plainStamp = tgtest::readAs<TgStamp>(elements.at(5).toMap());
        QVERIFY(plainStamp);
        QVERIFY(!plainStamp->color);
        QVERIFY(!plainStamp->playerColors);
        QVERIFY(!plainStamp->toJson().contains(u"color"_s));
        QVERIFY(!plainStamp->toJson().contains(u"playerColors"_s));

        const auto group = tgtest::readAs<TgGroup>(elements.at(8).toMap());
        QVERIFY(group);
        QCOMPARE(group->childrenIds, (QStringList{u"l1"_s, u"c1"_s, u"missing"_s}));
        QCOMPARE(group->bounds(), QRectF(0, 0, 0, 0));

        const auto spring = tgtest::readAs<TgEditableSpring>(elements.at(14).toMap());
        QVERIFY(spring);
        QCOMPARE(spring->controlPoints.size(), 3);
        QCOMPARE(spring->selectedPointIndex, 0);
        QVERIFY(spring->showControlPoints);
    }

    void keysFollowTheEncodingOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("ownKeys");
        QTest::newRow("line") << 0
                              << QStringList{u"a"_s, u"b"_s, u"color"_s, u"width"_s, u"kind"_s, u"end"_s,
                                     u"arrowSize"_s, u"opacity"_s, u"cap"_s, u"join"_s, u"dash"_s, u"curveMode"_s,
                                     u"curveAmount"_s};
        QTest::newRow("stamp with colours") << 4
                                            << QStringList{u"asset"_s, u"pos"_s, u"size"_s, u"rotation"_s,
                                                   u"opacity"_s, u"color"_s, u"playerColors"_s};
        QTest::newRow("editable spring")
            << 14
            << QStringList{u"start"_s, u"endPoint"_s, u"color"_s, u"width"_s, u"kind"_s, u"opacity"_s, u"amplitude"_s,
                   u"frequency"_s, u"phase"_s, u"lineEnd"_s, u"arrowSize"_s, u"selectedPointIndex"_s,
                   u"showControlPoints"_s, u"controlPoints"_s};
        QTest::newRow("editable wavy")
            << 12
            << QStringList{u"start"_s, u"endPoint"_s, u"controlPoints"_s, u"color"_s, u"width"_s, u"kind"_s,
                   u"opacity"_s, u"amplitude"_s, u"wavelength"_s, u"phase"_s, u"lineEnd"_s, u"arrowSize"_s, u"cap"_s,
                   u"join"_s, u"dash"_s, u"selectedPointIndex"_s, u"showControlPoints"_s};
    }

    void keysFollowTheEncodingOrder()
    {
        QFETCH(int, index);
        QFETCH(QStringList, ownKeys);
        const QCborArray elements = tgtest::fixture(u"elements_every_kind.json"_s).value(u"elements"_s).toArray();
        const TgElementPtr element = tgtest::read(elements.at(index).toMap());
        QVERIFY(element);
        const QStringList expected = QStringList{u"type"_s, u"id"_s, u"layer"_s, u"locked"_s, u"hidden"_s, u"name"_s,
                                         u"createdAt"_s}
            + ownKeys;
        QCOMPARE(tgtest::keys(element->toJson()), expected);
    }

    void writesRealsAsRealsAndColoursAsUnsignedIntegers()
    {
        TgLine line;
        line.width = 4;
        line.color = 0xFFFFFFFF;
        const QCborMap map = line.toJson();
        QCOMPARE(map.value(u"width"_s).type(), QCborValue::Double);
        QCOMPARE(map.value(u"color"_s).type(), QCborValue::Integer);
        QCOMPARE(map.value(u"color"_s).toInteger(), qint64(4294967295));
        QVERIFY(tgtest::text(map).contains("\"width\":4.0"));
        QCOMPARE(map.value(u"name"_s).type(), QCborValue::Null);
        QCOMPARE(map.value(u"createdAt"_s).type(), QCborValue::Null);
    }

    void unknownTypesFallBackToStampOrRectangle_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("tag");
        QTest::newRow("upper-case tag") << QByteArray("{'type': 'LINE'}") << u"rect"_s;
        QTest::newRow("empty map") << QByteArray("{}") << u"rect"_s;
        QTest::newRow("null asset") << QByteArray("{'asset': null}") << u"stamp"_s;
        QTest::newRow("unknown tag with asset") << QByteArray("{'type': 'sticker', 'asset': 'a.png'}") << u"stamp"_s;
        QTest::newRow("numeric tag") << QByteArray("{'type': 5}") << u"rect"_s;
    }

    void unknownTypesFallBackToStampOrRectangle()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, tag);
        const TgElementPtr element = tgtest::read(json(input.constData()));
        QVERIFY(element);
        QCOMPARE(element->typeTag(), tag);
        if (const auto *rect = dynamic_cast<const TgRect *>(element.get())) {
            QCOMPARE(rect->width, 140.0);
            QCOMPARE(rect->height, 90.0);
            QCOMPARE(rect->position, QPointF(0, 0));
        }
        if (const auto *stamp = dynamic_cast<const TgStamp *>(element.get()))
            QCOMPARE(stamp->asset, input.contains("a.png") ? u"a.png"_s : QString());
    }

    void readsPointsLeniently_data()
    {
        QTest::addColumn<QByteArray>("point");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("x alias") << QByteArray("{'x': 3, 'dy': 4}") << QPointF(3, 4);
        QTest::newRow("text coordinate") << QByteArray("{'dx': '3', 'dy': 4}") << QPointF(0, 4);
        QTest::newRow("null dx falls to x") << QByteArray("{'dx': null, 'x': 7.5, 'y': 1}") << QPointF(7.5, 1);
        QTest::newRow("list of three") << QByteArray("[5, 6, 7]") << QPointF(5, 6);
        QTest::newRow("list of one") << QByteArray("[5]") << QPointF(0, 0);
        QTest::newRow("text") << QByteArray("'5,6'") << QPointF(0, 0);
        QTest::newRow("null") << QByteArray("null") << QPointF(0, 0);
    }

    void readsPointsLeniently()
    {
        QFETCH(QByteArray, point);
        QFETCH(QPointF, expected);
        const QByteArray text = "{'type': 'line', 'a': " + point + "}";
        const auto line = tgtest::readAs<TgLine>(json(text.constData()));
        QVERIFY(line);
        QCOMPARE(line->a, expected);
    }

    void pointListWithNonNumbersFailsTheRead()
    {
        const Result<TgElementPtr> read = TgElement::fromJson(json("{'type': 'line', 'a': ['5', 6]}"));
        QVERIFY(!read.ok());
        QVERIFY(!read.error().isEmpty());
        QVERIFY(!TgElement::fromJson(json("{'type': 'polyline', 'points': [[1, 2], [null, 3]]}")).ok());
    }

    void readsColours_data()
    {
        QTest::addColumn<QByteArray>("color");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("six hex digits") << QByteArray("'#FF0000'") << 0xFFFF0000u;
        QTest::newRow("eight hex digits") << QByteArray("'#80FF0000'") << 0x80FF0000u;
        QTest::newRow("three hex digits") << QByteArray("'#FFF'") << 0x00000FFFu;
        QTest::newRow("ten hex digits keep the low 32 bits") << QByteArray("'#12FF00FF00'") << 0xFF00FF00u;
        QTest::newRow("blanks around") << QByteArray("'  #00ff00 '") << 0xFF00FF00u;
        QTest::newRow("decimal text") << QByteArray("'4278190080'") << 0xFF000000u;
        QTest::newRow("integer above 32 bits") << QByteArray("8589934847") << 0x000000FFu;
        QTest::newRow("negative integer") << QByteArray("-1") << 0xFFFFFFFFu;
        QTest::newRow("colour name") << QByteArray("'red'") << 0xFF000000u;
        QTest::newRow("real") << QByteArray("4.5") << 0xFF000000u;
        QTest::newRow("hash alone") << QByteArray("'#'") << 0xFF000000u;
        QTest::newRow("hash and non-hex") << QByteArray("'#GG0000'") << 0xFF000000u;
        QTest::newRow("true") << QByteArray("true") << 0xFF000000u;
    }

    void readsColours()
    {
        QFETCH(QByteArray, color);
        QFETCH(quint32, expected);
        const QByteArray text = "{'type': 'line', 'color': " + color + "}";
        const auto line = tgtest::readAs<TgLine>(json(text.constData()));
        QVERIFY(line);
        QCOMPARE(line->color, expected);
    }

    void colourDefaultsDependOnKind()
    {
        QCOMPARE(tgtest::readAs<TgCurve>(json("{'type': 'curve'}"))->color, TgColor(0xFFFFFFFF));
        QCOMPARE(tgtest::readAs<TgZone>(json("{'type': 'zone'}"))->fill, TgColor(0xFF4CAF50));
        QCOMPARE(tgtest::readAs<TgZone>(json("{'type': 'zone'}"))->opacity, 0.25);
        QCOMPARE(tgtest::readAs<TgRect>(json("{'type': 'rect'}"))->fill, TgColor(0x00000000));
        QCOMPARE(tgtest::readAs<TgCircle>(json("{'type': 'circle', 'fill': 'x'}"))->fill, TgColor(0x00000000));
        QCOMPARE(tgtest::readAs<TgWavy>(json("{'type': 'wavy'}"))->kind, LineKind::wavy);
        QCOMPARE(tgtest::readAs<TgSpring>(json("{'type': 'spring'}"))->amplitude, 30.0);
        QCOMPARE(tgtest::readAs<TgZigzag>(json("{'type': 'zigzag'}"))->frequency, 5.0);
        QCOMPARE(tgtest::readAs<TgSpiral>(json("{'type': 'spiral'}"))->turns, 14.0);
    }

    void clampsOnReading_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("expected");
        QTest::newRow("opacity text") << QByteArray("{'type': 'line', 'opacity': '0.5'}") << u"opacity"_s << 0.5;
        QTest::newRow("opacity above one") << QByteArray("{'type': 'line', 'opacity': 7}") << u"opacity"_s << 1.0;
        QTest::newRow("opacity below zero") << QByteArray("{'type': 'stamp', 'opacity': -2}") << u"opacity"_s << 0.0;
        QTest::newRow("curve amount") << QByteArray("{'type': 'line', 'curveAmount': 3}") << u"curveAmount"_s << 1.0;
        QTest::newRow("fade edge") << QByteArray("{'type': 'spiral', 'fadeEdge': 0.8}") << u"fadeEdge"_s << 0.49;
        QTest::newRow("grow") << QByteArray("{'type': 'editable_spiral', 'grow': -1}") << u"grow"_s << 0.0;
        QTest::newRow("negative width passes") << QByteArray("{'type': 'line', 'width': -3}") << u"width"_s << -3.0;
        QTest::newRow("rect width text ignored") << QByteArray("{'type': 'rect', 'width': '200'}") << u"width"_s << 140.0;
        QTest::newRow("line width text read") << QByteArray("{'type': 'line', 'width': '200'}") << u"width"_s << 200.0;
        QTest::newRow("circle radius text ignored") << QByteArray("{'type': 'circle', 'radius': '5'}") << u"radius"_s
                                                    << 45.0;
        QTest::newRow("stamp size text read") << QByteArray("{'type': 'stamp', 'size': ' 30 '}") << u"size"_s << 30.0;
        QTest::newRow("NaN text refused") << QByteArray("{'type': 'line', 'width': 'NaN'}") << u"width"_s << 4.0;
        QTest::newRow("infinity text refused") << QByteArray("{'type': 'line', 'width': 'Infinity'}") << u"width"_s
                                               << 4.0;
        QTest::newRow("hex text refused") << QByteArray("{'type': 'line', 'width': '0x10'}") << u"width"_s << 4.0;
    }

    void clampsOnReading()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, field);
        QFETCH(double, expected);
        const TgElementPtr element = tgtest::read(json(input.constData()));
        QVERIFY(element);
        // Written maps carry every field; reading the written value checks the stored one.
        QCOMPARE(element->toJson().value(field).toDouble(), expected);
    }

    void valuesOutsideTheirRangesComeBackClamped()
    {
        TgStamp stamp;
        stamp.opacity = 1.5;
        const QCborMap written = stamp.toJson();
        QCOMPARE(written.value(u"opacity"_s).toDouble(), 1.5);
        QCOMPARE(tgtest::readAs<TgStamp>(written)->opacity, 1.0);
    }

    void readsTextWeights_data()
    {
        QTest::addColumn<QByteArray>("weight");
        QTest::addColumn<int>("expected");
        QTest::newRow("index 3") << QByteArray("3") << 400;
        QTest::newRow("index 0") << QByteArray("0") << 100;
        QTest::newRow("index 8") << QByteArray("8") << 900;
        QTest::newRow("real index truncated") << QByteArray("5.9") << 600;
        QTest::newRow("index 9") << QByteArray("9") << 700;
        QTest::newRow("negative") << QByteArray("-1") << 700;
        QTest::newRow("word") << QByteArray("'bold'") << 700;
        QTest::newRow("numeric text") << QByteArray("'3'") << 700;
    }

    void readsTextWeights()
    {
        QFETCH(QByteArray, weight);
        QFETCH(int, expected);
        const QByteArray text = "{'type': 'text', 'weight': " + weight + "}";
        QCOMPARE(tgtest::readAs<TgText>(json(text.constData()))->weight, expected);
    }

    void readsDashLists_data()
    {
        QTest::addColumn<QByteArray>("dash");
        QTest::addColumn<TgDash>("expected");
        QTest::newRow("empty") << QByteArray("[]") << TgDash();
        QTest::newRow("nothing usable") << QByteArray("['a', null]") << TgDash();
        QTest::newRow("mixed") << QByteArray("[4, '2', null]") << TgDash(QList<double>{4, 2});
        QTest::newRow("not a list") << QByteArray("'4,2'") << TgDash();
    }

    void readsDashLists()
    {
        QFETCH(QByteArray, dash);
        QFETCH(TgDash, expected);
        const QByteArray text = "{'type': 'polyline', 'dash': " + dash + "}";
        QCOMPARE(tgtest::readAs<TgPolyline>(json(text.constData()))->dash, expected);
    }

    void readsBaseFields_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("layer");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<std::optional<qint64>>("createdAt");
        QTest::newRow("numeric id") << QByteArray("{'type': 'rect', 'id': 12}") << u"12"_s << u"default"_s << false
                                    << std::optional<qint64>();
        QTest::newRow("real id") << QByteArray("{'type': 'rect', 'id': 0.1}") << u"0.1"_s << u"default"_s << false
                                 << std::optional<qint64>();
        QTest::newRow("whole real id") << QByteArray("{'type': 'rect', 'id': 12.0}") << u"12.0"_s << u"default"_s
                                       << false << std::optional<qint64>();
        // Text forms of reals: shortest digits with a fraction, an exponent only below 1e-6 or from 1e21.
        QTest::newRow("large whole real id") << QByteArray("{'type': 'rect', 'id': 1e16}") << u"10000000000000000.0"_s
                                             << u"default"_s << false << std::optional<qint64>();
        QTest::newRow("tiny real id") << QByteArray("{'type': 'rect', 'id': 1e-7}") << u"1e-7"_s << u"default"_s
                                      << false << std::optional<qint64>();
        QTest::newRow("list id") << QByteArray("{'type': 'rect', 'id': [1, 'a']}") << u"[1,\"a\"]"_s << u"default"_s
                                 << false << std::optional<qint64>();
        QTest::newRow("empty layer stays") << QByteArray("{'type': 'rect', 'layer': ''}") << QString() << QString()
                                           << false << std::optional<qint64>();
        QTest::newRow("locked text is false") << QByteArray("{'type': 'rect', 'locked': 'true'}") << QString()
                                              << u"default"_s << false << std::optional<qint64>();
        QTest::newRow("locked one is false") << QByteArray("{'type': 'rect', 'locked': 1}") << QString()
                                             << u"default"_s << false << std::optional<qint64>();
        QTest::newRow("created text") << QByteArray("{'type': 'rect', 'createdAt': '1700000000123'}") << QString()
                                      << u"default"_s << false << std::optional<qint64>(1700000000123);
        QTest::newRow("created real") << QByteArray("{'type': 'rect', 'createdAt': 12.9}") << QString()
                                      << u"default"_s << false << std::optional<qint64>(12);
        QTest::newRow("created word") << QByteArray("{'type': 'rect', 'createdAt': 'abc'}") << QString()
                                      << u"default"_s << false << std::optional<qint64>();
        QTest::newRow("created real text") << QByteArray("{'type': 'rect', 'createdAt': '12.9'}") << QString()
                                           << u"default"_s << false << std::optional<qint64>();
        QTest::newRow("created huge real") << QByteArray("{'type': 'rect', 'createdAt': 1e300}") << QString()
                                           << u"default"_s << false << std::optional<qint64>();
    }

    void readsBaseFields()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, id);
        QFETCH(QString, layer);
        QFETCH(bool, locked);
        QFETCH(std::optional<qint64>, createdAt);
        const TgElementPtr element = tgtest::read(json(input.constData()));
        QVERIFY(element);
        QCOMPARE(element->id, id);
        QCOMPARE(element->layer, layer);
        QCOMPARE(element->locked, locked);
        QCOMPARE(element->createdAt, createdAt);
        QVERIFY(!element->name);
    }

    void malformedValuesFailTheRead_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("stamp colour null") << QByteArray("{'type': 'stamp', 'color': null}");
        QTest::newRow("stamp colour text") << QByteArray("{'type': 'stamp', 'color': '#FFFFFF'}");
        QTest::newRow("stamp colour real") << QByteArray("{'type': 'stamp', 'color': 1.5}");
        QTest::newRow("player colours null") << QByteArray("{'type': 'stamp', 'playerColors': null}");
        QTest::newRow("player colours list") << QByteArray("{'type': 'stamp', 'playerColors': []}");
        QTest::newRow("player colour text") << QByteArray("{'type': 'stamp', 'playerColors': {'jersey': '#FF0000'}}");
        QTest::newRow("isProp text") << QByteArray("{'type': 'stamp', 'playerColors': {'isProp': 'true'}}");
        QTest::newRow("point index text") << QByteArray("{'type': 'editable_curve', 'selectedPointIndex': '2'}");
        QTest::newRow("fallback stamp colour") << QByteArray("{'asset': 'x', 'color': 'red'}");
    }

    void malformedValuesFailTheRead()
    {
        QFETCH(QByteArray, input);
        const Result<TgElementPtr> read = TgElement::fromJson(json(input.constData()));
        QVERIFY(!read.ok());
        QVERIFY(!read.error().isEmpty());
    }

    void plainTagIgnoresEditingKeys()
    {
        TgEditableSpring spring;
        spring.id = u"s"_s;
        spring.start = {0, 0};
        spring.endPoint = {100, 0};
        spring.controlPoints = {{0, 0}, {50, 40}};
        spring.selectedPointIndex = 1;
        spring.showControlPoints = true;
        QCborMap map = spring.toJson();

        const auto back = tgtest::readAs<TgEditableSpring>(map);
        QVERIFY(back);
        QCOMPARE(back->controlPoints, spring.controlPoints);
        QCOMPARE(back->selectedPointIndex, 1);
        QVERIFY(back->showControlPoints);

        map.insert(u"type"_s, u"spring"_s);
        const TgElementPtr plain = tgtest::read(map);
        QCOMPARE(plain->elementKind(), TgElementKind::spring);
        QVERIFY(!dynamic_cast<const TgEditableSpring *>(plain.get()));
    }

    void editingKeysReadLeniently()
    {
        const auto curve = tgtest::readAs<TgEditableCurve>(
            json("{'type': 'editable_curve', 'selectedPointIndex': 2.7, 'showControlPoints': 'true'}"));
        QCOMPARE(curve->selectedPointIndex, 2);
        QVERIFY(!curve->showControlPoints);
        QCOMPARE(tgtest::readAs<TgEditableWavy>(json("{'type': 'editable_wavy'}"))->selectedPointIndex, -1);
    }

    void emptyDashComesBackAbsent()
    {
        TgLine line;
        line.dash = QList<double>();
        const QCborMap written = line.toJson();
        QCOMPARE(written.value(u"dash"_s).toArray().size(), 0);
        QVERIFY(written.value(u"dash"_s).isArray());
        QVERIFY(!tgtest::readAs<TgLine>(written)->dash);
    }

    void playerColoursEncoding()
    {
        const PlayerColors defaults;
        QCOMPARE(tgtest::keys(defaults.toJson()),
            (QStringList{u"jersey"_s, u"shorts"_s, u"skin"_s, u"socks"_s, u"isProp"_s}));
        const Result<PlayerColors> read = PlayerColors::fromJson(json("{'jersey': null, 'skin': 4294901760}"));
        QVERIFY(read.ok());
        QCOMPARE(read->jersey, TgColor(0xFF0068B4));
        QCOMPARE(read->skin, TgColor(0xFFFF0000));
        QCOMPARE(read->socks, TgColor(0xFFFFFFFF));
        QVERIFY(!read->isProp);
    }
};

VELMORANDA_TEST(TgModelEncodingTest)
#include "tg_model_encoding_test.moc"
