#include "presentation/training_graphics/training_graphics_state.h"
#include "tests/support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TgSceneSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeDParamsClampZoomAndNormaliseTheField_data()
    {
        QTest::addColumn<Tg3DParams>("params");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSizeF>("field");
        QTest::newRow("zoom above range") << Tg3DParams{.cameraZoom = 2.0} << 1.38 << QSizeF(1050, 680);
        QTest::newRow("zoom below range") << Tg3DParams{.cameraZoom = 0.5} << 0.96 << QSizeF(1050, 680);
        QTest::newRow("portrait field") << Tg3DParams{.fieldSize = QSizeF(600, 900)} << 0.96 << QSizeF(1050, 680);
        QTest::newRow("larger field") << Tg3DParams{.fieldSize = QSizeF(1200, 800)} << 0.96 << QSizeF(1200, 800);
    }

    void threeDParamsClampZoomAndNormaliseTheField()
    {
        QFETCH(Tg3DParams, params);
        QFETCH(double, zoom);
        QFETCH(QSizeF, field);
        TgState state(0, QString());
        QSignalSpy changed(&state, &TgState::changed);
        state.set3DParams(false, params);
        QVERIFY(!state.is3DMode());
        QCOMPARE(state.camera3DZoom(), zoom);
        QCOMPARE(state.fieldLogicalSize(), field);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!state.canUndo());
    }

    void threeDParamsLeaveWhatIsNotGiven()
    {
        TgState state(0, QString());
        state.set3DParams(true, {.rotationX = -2.5, .rotationY = 0.3, .perspective = 0.5});
        QCOMPARE(state.rotationX(), -2.5); // no clamp outside presentation mode
        QCOMPARE(state.perspective(), 0.5);
        QSignalSpy changed(&state, &TgState::changed);
        state.set3DParams(true);
        QCOMPARE(state.rotationX(), -2.5);
        QCOMPARE(state.rotationY(), 0.3);
        QCOMPARE(changed.count(), 1); // notifies even without a change
        state.toggle3DMode();
        QVERIFY(!state.is3DMode());
    }

    void presentationModeClampsTheCamera()
    {
        TgState state(0, QString());
        state.set3DParams(false, {.rotationX = -0.9, .perspective = 0.003});
        state.setPresentationMode(true);
        QVERIFY(state.presentationMode());
        QVERIFY(state.is3DMode());
        QCOMPARE(state.rotationX(), -0.52);
        QCOMPARE(state.perspective(), 0.0018);
        state.setPresentationMode(false);
        QCOMPARE(state.rotationX(), -0.52);
        QCOMPARE(state.perspective(), 0.0018);
        QVERIFY(state.is3DMode());

        TgState flat(0, QString());
        flat.set3DParams(false);
        flat.togglePresentationMode();
        flat.togglePresentationMode();
        QVERIFY(!flat.presentationMode());
        QVERIFY(flat.is3DMode());

        TgState fresh(0, QString());
        fresh.setPresentationMode(true);
        QCOMPARE(fresh.rotationX(), -0.34);
        QCOMPARE(fresh.perspective(), 0.00135);
    }

    void fieldPictureNameAndUndo()
    {
        TgState state(0, QString());
        state.setCustomFieldTexture(u"iVBORw0KGgo="_s, u"   "_s);
        QCOMPARE(state.customFieldTextureName(), std::optional<QString>(u"Своя текстура"_s));
        QVERIFY(state.hasCustomFieldTexture());
        state.setCustomFieldTexture(u"iVBORw0KGgo="_s, u"  поле.png  "_s);
        QCOMPARE(state.customFieldTextureName(), std::optional<QString>(u"поле.png"_s));
        QCOMPARE(state.undoStack().size(), 2);

        state.setCustomFieldTextureOpacity(0.3);
        QSignalSpy changed(&state, &TgState::changed);
        state.clearCustomFieldTexture();
        QVERIFY(!state.hasCustomFieldTexture());
        QVERIFY(!state.customFieldTextureName());
        QCOMPARE(state.customFieldTextureOpacity(), 0.72);
        QCOMPARE(changed.count(), 1);

        state.undo();
        QCOMPARE(state.customFieldTextureBase64(), std::optional<QString>(u"iVBORw0KGgo="_s));
        QCOMPARE(state.customFieldTextureName(), std::optional<QString>(u"поле.png"_s));
        QCOMPARE(state.customFieldTextureOpacity(), 0.3);
    }

    void clearingWithoutPictureDoesNothing()
    {
        TgState state(0, QString());
        QSignalSpy changed(&state, &TgState::changed);
        state.clearCustomFieldTexture();
        QCOMPARE(changed.count(), 0);
        QVERIFY(!state.canUndo());
    }

    void oversizedPictureIsRefused()
    {
        TgState state(0, QString());
        QSignalSpy changed(&state, &TgState::changed);
        state.setCustomFieldTexture(QString(5592412, u'A'), u"huge.png"_s);
        QVERIFY(!state.hasCustomFieldTexture());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!state.canUndo());
    }

    void pictureOpacityIsClamped_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        QTest::newRow("negative") << -1.0 << 0.0;
        QTest::newRow("above one") << 5.0 << 1.0;
        QTest::newRow("inside") << 0.4 << 0.4;
    }

    void pictureOpacityIsClamped()
    {
        QFETCH(double, value);
        QFETCH(double, stored);
        TgState state(0, QString());
        state.setCustomFieldTextureOpacity(value);
        QCOMPARE(state.customFieldTextureOpacity(), stored);
    }

    void settingsWithoutSnapshotAreUndoneWithTheEditBefore()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"433"_s);
        state.toggleGrid();
        state.setLockViewport(true);
        QVERIFY(state.gridEnabled());
        state.undo();
        QVERIFY(!state.gridEnabled());
        QVERIFY(!state.lockViewportGestures());
        QVERIFY(state.elements().isEmpty());
        state.redo();
        QVERIFY(state.gridEnabled());
        QCOMPARE(state.elements().size(), 12);
    }

    void continuousDrawingIsNeitherUndoneNorStored()
    {
        TgState state(0, QString());
        state.applyTacticalPreset(u"433"_s);
        state.toggleContinuousDrawMode();
        QVERIFY(state.continuousDrawMode());
        state.undo();
        QVERIFY(state.continuousDrawMode());
        const QCborMap document = state.toJson();
        for (auto it = document.cbegin(); it != document.cend(); ++it)
            QVERIFY(!it.key().toString().contains(u"continuous"_s));
        TgState other(0, QString());
        QVERIFY(other.loadFromJson(document).ok());
        QVERIFY(!other.continuousDrawMode());
    }
};

VELMORANDA_TEST(TgSceneSettingsTest)
#include "tg_scene_settings_test.moc"
