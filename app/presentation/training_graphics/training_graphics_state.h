#pragma once

#include "core/result.h"
#include "presentation/training_graphics/tg_models.h"

#include <QCborMap>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// A 4x4 matrix of reals in column-major order: entries 12, 13 and 14 are the translation.
using TgMatrix4 = std::array<double, 16>;

TgMatrix4 tgIdentityMatrix();

// The board's view matrix (scene units to the canvas's local pixels), with listeners of its own.
class TgViewportTransform : public QObject
{
    Q_OBJECT

public:
    explicit TgViewportTransform(QObject *parent = nullptr);

    const TgMatrix4 &matrix() const { return m_matrix; }
    // Replaces the matrix; notifies `matrixChanged` only when the value differs.
    void setMatrix(const TgMatrix4 &matrix);
    // A canvas point back in scene units through the inverse matrix (the identity when the
    // matrix cannot be inverted), without perspective division.
    QPointF toScene(QPointF point) const;

Q_SIGNALS:
    void matrixChanged();

private:
    TgMatrix4 m_matrix;
};

// The undoable part of the editor state. Element values are immutable, so a snapshot shares
// them with the live list and with other snapshots.
struct TgSnapshot
{
    QList<TgElementPtr> elements;
    QStringList selectedIds;
    TgTool tool = TgTool::select;
    bool fieldEditMode = false;
    bool lockViewportGestures = false;
    bool stickyStampMode = true;
    TgFieldView fieldView = TgFieldView::full;
    bool gridEnabled = false;
    double gridStep = 22;
    bool snapRotationEnabled = true;
    double snapRotationDegrees = 15;
    std::optional<QString> activeStampAsset;
    TgMatrix4 viewport{};
    bool is3DMode = true;
    bool presentationMode = false;
    double rotationX = -0.34;
    double rotationY = 0;
    double rotationZ = 0;
    double perspective = 0.00135;
    double camera3DZoom = 0.96;
    QSizeF fieldLogicalSize{1050, 680};
    std::optional<QString> customFieldTextureBase64;
    std::optional<QString> customFieldTextureName;
    double customFieldTextureOpacity = 0.72;
};

// The optional arguments of TgState::set3DParams; each one given replaces its field.
struct Tg3DParams
{
    std::optional<double> rotationX;
    std::optional<double> rotationY;
    std::optional<double> rotationZ;
    std::optional<double> perspective;
    std::optional<double> cameraZoom;
    std::optional<QSizeF> fieldSize;
};

// The optional arguments of TgState::updateElementMetaById; each one given is set.
// The named arguments of the update operations of the editing tools
// (training_graphics_state_edits.h).
struct TgLineUpdate;
struct TgStampUpdate;
struct TgTextUpdate;
struct TgShapeUpdate;
struct TgCurveUpdate;
struct TgWavyUpdate;
struct TgOscillationUpdate;
struct TgSpiralUpdate;

struct TgElementMeta
{
    std::optional<bool> hidden;
    std::optional<bool> locked;
    std::optional<QString> layer;
    std::optional<QString> name;
};

// The stroke of a line that a tactical preset draws.
struct TgPresetLineStyle
{
    double width = 5;
    LineKind kind = LineKind::normal;
    LineEnd end = LineEnd::arrow;
};

// The editor state of one tactics board: its elements in drawing order (first = bottom), the
// selection, the tool, the scene settings, the view matrix, the undo and redo history, the
// transient state of a gesture and the playback position overrides. The canvas, the panels and
// the editor screen hold one instance and learn of every change through `changed`.
class TgState : public QObject
{
    Q_OBJECT

public:
    TgState(qint64 teamId, QString teamName, QObject *parent = nullptr);
    ~TgState() override;

    // --- fields ---
    qint64 teamId() const { return m_teamId; }
    const QString &teamName() const { return m_teamName; }
    TgTool tool() const { return m_tool; }
    bool fieldEditMode() const { return m_fieldEditMode; }
    bool lockViewportGestures() const { return m_lockViewportGestures; }
    bool stickyStampMode() const { return m_stickyStampMode; }
    TgFieldView fieldView() const { return m_fieldView; }
    bool gridEnabled() const { return m_gridEnabled; }
    double gridStep() const { return m_gridStep; }
    bool snapRotationEnabled() const { return m_snapRotationEnabled; }
    double snapRotationDegrees() const { return m_snapRotationDegrees; }
    const std::optional<QString> &activeStampAsset() const { return m_activeStampAsset; }
    TgViewportTransform *viewport() const { return m_viewport; }
    // A copy of the element list in drawing order.
    QList<TgElementPtr> elements() const { return m_elements; }
    // The selected ids in the order they were selected.
    const QStringList &selectedIds() const { return m_selectedIds; }
    bool is3DMode() const { return m_is3DMode; }
    bool presentationMode() const { return m_presentationMode; }
    double rotationX() const { return m_rotationX; }
    double rotationY() const { return m_rotationY; }
    double rotationZ() const { return m_rotationZ; }
    double perspective() const { return m_perspective; }
    double camera3DZoom() const { return m_camera3DZoom; }
    QSizeF fieldLogicalSize() const { return m_fieldLogicalSize; }
    const std::optional<QString> &customFieldTextureBase64() const { return m_customFieldTextureBase64; }
    const std::optional<QString> &customFieldTextureName() const { return m_customFieldTextureName; }
    double customFieldTextureOpacity() const { return m_customFieldTextureOpacity; }
    bool continuousDrawMode() const { return m_continuousDrawMode; }
    const QString &presetLayer() const { return m_presetLayer; }
    const QHash<QString, QPointF> &animationPositionOverrides() const { return m_animationPositionOverrides; }
    const TgElementPtr &draftElement() const { return m_draftElement; }
    const std::optional<QHash<QString, TgElementPtr>> &gestureOriginals() const { return m_gestureOriginals; }
    const std::optional<QPointF> &panStart() const { return m_panStart; }
    const std::optional<QPointF> &panLast() const { return m_panLast; }
    const QList<TgSnapshot> &undoStack() const { return m_undoStack; }
    const QList<TgSnapshot> &redoStack() const { return m_redoStack; }

    // --- selection and history ---
    std::optional<QString> selectedId() const;
    // The element of the first selected id, or null.
    TgElementPtr selected() const;
    // The union of the bounds of the selected elements that exist; the zero rectangle if none.
    QRectF selectionBounds() const;
    bool canUndo() const { return !m_undoStack.isEmpty(); }
    bool canRedo() const { return !m_redoStack.isEmpty(); }

    void selectById(const QString &id);
    void selectMultiple(const QStringList &ids);
    void clearSelection();
    void setActiveStamp(const QString &asset);
    void undo();
    void redo();

    // Playback positions of stamps, drawn instead of their stored positions.
    void setAnimationPositionOverrides(const QHash<QString, QPointF> &overrides);
    void clearAnimationPositionOverrides();

    // --- scene document ---
    // The whole board as a scene document: 28 keys in a fixed order.
    QCborMap toJson() const;
    // Replaces the board's content and settings by the document's. All or nothing: when an
    // element of the document is malformed the board stays exactly as it was and the error
    // is returned.
    Status loadFromJson(const QCborMap &document);
    // A field narrower than tall becomes 1050 x 680; any other size is kept.
    static QSizeF normalizeFootballFieldSize(QSizeF size);

    // The largest custom field picture a board carries (bytes of the image file); a larger
    // one is not taken from a document and is not decoded.
    static constexpr qsizetype maxCustomFieldTextureBytes = 4 * 1024 * 1024;
    // Whether a base64 text stays within the picture limit; checked before decoding.
    static bool isCustomFieldTextureWithinLimit(QStringView base64);

    // --- scene settings ---
    void set3DParams(bool is3DMode, const Tg3DParams &params = {});
    void toggle3DMode();
    void setPresentationMode(bool on);
    void togglePresentationMode();
    void setCustomFieldTexture(const QString &base64, const QString &name);
    void clearCustomFieldTexture();
    bool hasCustomFieldTexture() const;
    void setCustomFieldTextureOpacity(double opacity);
    void setLockViewport(bool locked);
    void toggleGrid();
    void toggleContinuousDrawMode();

    // --- presets ---
    // Replaces the tactical elements by the preset of the key ("433", "build_up", ...;
    // "clear_tactical" only removes them) fitted into the safe board area.
    void applyTacticalPreset(const QString &key);
    // Adds one object of the 3D scene ("player", "opponent", "ball", "cone", "dummy",
    // "arrow", "zone") in the layer "3d".
    void addScenePreset(const QString &key);
    static bool isTacticalElement(const TgElement &element);
    // The asset of a numbered player chip of a tactical preset.
    static QString tacticalAvatarAsset(const QString &name, const QString &number, TgColor ring, bool keeper = false);

    // --- layers and stacking order ---
    // The distinct layer names in use, sorted by UTF-16 code units; blank names are left out.
    QStringList layerNames() const;
    void deleteLayerGroup(const QString &layer);
    void duplicateLayerGroup(const QString &layer);
    void setLayerGroupLocked(const QString &layer, bool locked);
    void setLayerGroupHidden(const QString &layer, bool hidden);
    void updateElementMetaById(const QString &id, const TgElementMeta &meta);
    void deleteElementById(const QString &id);
    void replaceElement(const TgElementPtr &element);
    void sendToBack();
    void bringToFront();
    void moveSelectedBackward();
    void moveSelectedForward();

    // --- editing tools: pointer input, drawing, selection edits, gestures, point editing ---
    // Switching from point editing to select first ends the point editing of the selection.
    void setTool(TgTool tool);
    // The id of the topmost element that is not hidden and contains the point.
    std::optional<QString> hitTest(QPointF point) const;
    void onTap(QPointF point);
    void onPanStart(QPointF point);
    void onPanUpdate(QPointF point);
    void onPanEnd();
    void startWavy(QPointF point);
    void startCurve(QPointF point);
    void startZigzag(QPointF point);
    void startSpring(QPointF point);
    void startSpiral(QPointF point);
    void finishCurve();
    void finishZigzag();
    void finishSpring();
    void finishSpiral();
    static double defaultStampSize(const QString &asset);

    void updateSelectedLine(const TgLineUpdate &update);
    void updateSelectedStamp(const TgStampUpdate &update);
    void updateSelectedText(const TgTextUpdate &update);
    void updateSelectedShape(const TgShapeUpdate &update);
    void setSelectedRotationAbsolute(double radians);
    void setSelectedStampOpacity(double value);
    void setSelectedStampSize(double value);
    void duplicateSelected();
    void deleteSelected();
    // Copies the routes among the ids on top of themselves; source id to copy id.
    QHash<QString, QString> duplicateAnimationRoutes(const QStringList &ids);

    void moveSelected(QPointF delta);
    void commitOnceForGestureStart();
    void transformSelectedGesture(QPointF pivot, QPointF translation, double angle, double scale);
    void finishGestureCommit();
    static QPointF transformGesturePoint(QPointF q, QPointF pivot, QPointF translation, double angle, double scale);

    void editSelectedCurvePoints();
    void editWavyPoints();
    void editZigzagPoints();
    void editSpringPoints();
    void editSpiralPoints();
    void editLineLength();
    void editSelectedLinePoints();
    void finishEditPoints();
    void updateSelectedWavy(const TgWavyUpdate &update);
    void updateSelectedCurve(const TgCurveUpdate &update);
    void updateSelectedSpring(const TgOscillationUpdate &update);
    void updateSelectedZigzag(const TgOscillationUpdate &update);
    void updateSelectedSpiral(const TgSpiralUpdate &update);
    // The lowest index of a shown control point within reach of the point.
    static std::optional<int> hitEditablePoint(const TgElementPtr &element, QPointF point);

Q_SIGNALS:
    // Emitted synchronously at the end of every operation that changed the state.
    void changed();

private:
    void notifyListeners() { Q_EMIT changed(); }

    // Records the current state for undo and empties the redo stack.
    void commitUndo();
    TgSnapshot makeSnapshot() const;
    void restoreSnapshot(const TgSnapshot &snapshot);
    bool sameAnimationOverrides(const QHash<QString, QPointF> &overrides) const;
    // A new element id: the current time in microseconds since the epoch, as decimal text;
    // never the same twice in a process, even within one microsecond.
    static QString newId();
    // Clears the draft, the gesture originals and the pan points.
    void clearTransientState();
    // The index of the first element with the id, or -1.
    qsizetype indexOfElement(const QString &id) const;
    // Adds an id to the selection unless it is there already.
    void addSelectedId(const QString &id);

    // Editing tools.
    template <class T, class Edit>
    void editSelected(bool refuseLocked, Edit edit);
    template <class Plain, class Editable>
    void updateSelectedOscillation(const TgOscillationUpdate &update);
    void commitDrawnShape(const std::shared_ptr<TgElement> &element);
    void editLineAsCurve(bool withMiddlePoint);
    void enterPointEditing(const std::shared_ptr<TgElement> &element);
    void finishEditableMode(const TgElementPtr &element);
    void setEditableSelectedPoint(const TgElementPtr &element, int index);
    void dragEditablePoint(const TgElementPtr &element, QPointF pointer);
    static TgPoints smoothPoints(const TgPoints &points);
    static TgElementPtr cloneWithNewId(const TgElementPtr &element);

    // The element document encoding of the scene document.
    static QCborMap elementToJson(const TgElement &element);
    // The element of a document map; null for a map that is no element of the encoding;
    // a failure for a value of the wrong type.
    static Result<TgElementPtr> elementFromJson(const QCborMap &map);
    // A real from a number or a numeric text; the fallback otherwise.
    static double asDouble(const QCborValue &value, double fallback);

    // Meta changes that no copyWith reaches go through the model encoding.
    static TgElementPtr withMeta(const TgElementPtr &element, const TgElementMeta &meta);

    // Tactical preset builders; each appends to the element list in `presetLayer`.
    void addStamp(const QString &asset, QPointF position, const QString &name, double size);
    void addLine(QPointF a, QPointF b, TgColor color, const QString &name, const TgPresetLineStyle &style = {});
    void addWavyRoute(QPointF start, QPointF end, const TgPoints &controlPoints, const QString &name);
    void addZone(const QRectF &rect, TgColor color, const QString &name, double opacity = 0.14);
    void addCircleMarker(QPointF position, const QString &label);
    void addTextLabel(const QString &text, QPointF position);
    void addFormation(const QString &title, const QList<int> &lineSizes, const QStringList &positionCodes);
    void fitTacticalPadToSafeBoard();
    static std::optional<QRectF> boundsForElements(const QList<TgElementPtr> &elements);

    // Tactical patterns and drills.
    void addBuildUpRoutes();
    void addGoalKickPattern();
    void addCounterRoutes();
    void addPressingZones();
    void addLowBlock();
    void addOffsideLine();
    void addOverlapPattern();
    void addThirdManPattern();
    void addRondoDrill();
    void addSpeedStations();
    void addSetPieceCorner();
    void addFreeKickPattern();
    void addAnimatedAttackFrames();

    qint64 m_teamId;
    QString m_teamName;
    TgTool m_tool = TgTool::select;
    bool m_fieldEditMode = false;
    bool m_lockViewportGestures = false;
    bool m_stickyStampMode = true;
    TgFieldView m_fieldView = TgFieldView::full;
    bool m_gridEnabled = false;
    double m_gridStep = 22;
    bool m_snapRotationEnabled = true;
    double m_snapRotationDegrees = 15;
    std::optional<QString> m_activeStampAsset;
    TgViewportTransform *m_viewport;
    QList<TgElementPtr> m_elements;
    QStringList m_selectedIds;
    bool m_is3DMode = true;
    bool m_presentationMode = false;
    double m_rotationX = -0.34;
    double m_rotationY = 0;
    double m_rotationZ = 0;
    double m_perspective = 0.00135;
    double m_camera3DZoom = 0.96;
    QSizeF m_fieldLogicalSize{1050, 680};
    std::optional<QString> m_customFieldTextureBase64;
    std::optional<QString> m_customFieldTextureName;
    double m_customFieldTextureOpacity = 0.72;
    bool m_continuousDrawMode = false;
    QString m_presetLayer = QStringLiteral("tactical");
    QHash<QString, QPointF> m_animationPositionOverrides;
    TgElementPtr m_draftElement;
    std::optional<QHash<QString, TgElementPtr>> m_gestureOriginals;
    std::optional<QPointF> m_panStart;
    std::optional<QPointF> m_panLast;
    QList<TgSnapshot> m_undoStack;
    QList<TgSnapshot> m_redoStack;
};
