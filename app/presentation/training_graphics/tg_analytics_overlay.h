#pragma once

#include "core/result.h"
#include "presentation/training_graphics/tg_analytics_object_library.h"
#include "presentation/training_graphics/tg_models.h"

#include <QCborArray>
#include <QCborMap>
#include <QObject>
#include <QSizeF>

#include <functional>
#include <optional>

// The tools of the annotation overlay. The drag tools are select, freeDraw, arrow, circle and
// zone; the others place something on a tap.
enum class TgAnalyticsTool { select, freeDraw, arrow, circle, zone, text, note, player, ball, chip, cone, dummy, goal, stamp };

bool tgAnalyticsIsDragTool(TgAnalyticsTool tool);

// Where the rotation handle of a selection frame lies: above the frame's middle by `distance`,
// kept inside the scene's 14-unit margin.
QPointF tgAnalyticsRotationHandle(const QRectF &frame, double distance);

// An overlay snapshot: one model-encoding map per element, in drawing order.
using TgElementMaps = QList<QCborMap>;

// The model of the annotation overlay that the live panel, the movement inspector and the
// match video review lay over their views. It owns the annotation elements, the current tool
// and drawing style, the selection, the preview of a shape being drawn and a capped undo
// history, and keeps the last committed element list of every session key for the whole
// process. After every committed change it hands the whole list to its owner through the
// mutation callback (before the listeners hear of it); saving the list is the owner's business.
class TgAnalyticsOverlayController : public QObject
{
    Q_OBJECT

public:
    using MutationCallback = std::function<void(const QString &sessionKey, const TgElementMaps &elements)>;

    static constexpr int historyLimit = 60;
    static constexpr double defaultSelectTolerance = 16;

    // Starts with the session key's last committed elements when the process has them.
    TgAnalyticsOverlayController(MutationCallback onMutation, QString sessionKey, QObject *parent = nullptr);
    ~TgAnalyticsOverlayController() override;

    QSizeF sceneSize() const { return QSizeF(1050, 680); }
    const QString &sessionKey() const { return m_sessionKey; }

    // A copy of the element list in drawing order (first = bottom).
    QList<TgElementPtr> elements() const { return m_elements; }
    qsizetype elementCount() const { return m_elements.size(); }
    // The current elements in the model encoding.
    TgElementMaps toJsonList() const;

    TgAnalyticsTool tool() const { return m_tool; }
    const TgElementPtr &previewElement() const { return m_previewElement; }
    const std::optional<QString> &selectedId() const { return m_selectedId; }
    // The element of the selected id, searched from the top; null when none.
    TgElementPtr selectedElement() const;
    bool hasSelection() const { return selectedElement() != nullptr; }
    bool canUndo() const { return !m_undoStack.isEmpty(); }
    bool canRedo() const { return !m_redoStack.isEmpty(); }
    qsizetype undoDepth() const { return m_undoStack.size(); }
    bool isMutating() const { return m_mutating; }

    TgColor drawColor() const { return m_drawColor; }
    double strokeWidth() const { return m_strokeWidth; }
    LineKind lineKind() const { return m_lineKind; }
    const QString &stampAsset() const { return m_stampAsset; }
    const QString &stampLabel() const { return m_stampLabel; }
    double stampSize() const { return m_stampSize; }
    std::optional<TgColor> stampColor() const { return m_stampColor; }
    int stampLayerRevision() const { return m_stampLayerRevision; }

    void setTool(TgAnalyticsTool tool);
    void setStampObject(const TgAnalyticsObjectSpec &spec);
    void setPreviewElement(TgElementPtr element);
    void addElement(TgElementPtr element);
    void selectAt(QPointF point, double tolerance = defaultSelectTolerance);
    void beginMutation();
    void replaceElement(TgElementPtr element, bool notify = true);
    void endMutation();
    void setDrawColor(TgColor color, bool applyToSelection = true);
    void setStrokeWidth(double width, bool applyToSelection = true);
    void setLineKind(LineKind kind);
    void rotateSelected(double angle);
    void scaleSelected(double factor);
    void deleteSelected();
    void clearAll();
    void undo();
    void redo();

    // Loads a stored list: every item must be a map that the element model reads. Either all
    // items load, or the overlay is left exactly as it was and the failure is returned.
    // Empties both histories and leaves nothing selected; the callback is not called.
    Status replaceFromJson(const QCborArray &items);
    // Keeps the current elements under the old key (without the callback) and starts the
    // session of the new key from what the process has for it.
    void switchSession(const QString &key);

    // prefix + "_" + microsecond time + "_" + element count. The time part never repeats
    // within the process, so ids made in one microsecond still differ.
    QString makeId(const QString &prefix) const;

    // Releases every listener of the controller; stores and reports nothing.
    void dispose();

    // Element transforms of the overlay; kinds the overlay does not create come back unchanged.
    static TgElementPtr translated(const TgElementPtr &element, QPointF delta);
    static TgElementPtr rotated(const TgElementPtr &element, double angle, std::optional<QPointF> pivot = std::nullopt);
    static TgElementPtr scaled(const TgElementPtr &element, double factor, std::optional<QPointF> pivot = std::nullopt);

    // The colour with its alpha replaced by the opacity (0 ... 1).
    static TgColor withOpacity(TgColor color, double opacity);

    // Drops every session of the process (tests start from a clean process state).
    static void clearSessionCacheForTesting();

Q_SIGNALS:
    void changed();
    void stampLayerRevisionChanged(int revision);

private:
    TgElementMaps snapshot() const;
    void pushUndo();
    void persistSession(bool notifyMutation = true);
    bool restoreSnapshot(const TgElementMaps &maps);
    void syncDefaultsFromSelection();
    void applyStyleToSelected(std::optional<TgColor> color, std::optional<double> width);
    void bumpStampLayerRevision();
    qsizetype indexOfId(const QString &id) const;
    void notify();

    MutationCallback m_onMutation;
    QString m_sessionKey;
    QList<TgElementPtr> m_elements;
    TgElementPtr m_previewElement;
    TgAnalyticsTool m_tool = TgAnalyticsTool::select;
    std::optional<QString> m_selectedId;
    QList<TgElementMaps> m_undoStack;
    QList<TgElementMaps> m_redoStack;
    bool m_mutating = false;
    int m_stampLayerRevision = 0;
    TgColor m_drawColor = 0xFFE53935;
    double m_strokeWidth = 5;
    LineKind m_lineKind = LineKind::normal;
    QString m_stampAsset = QStringLiteral("velmoranda://ball");
    QString m_stampLabel = QStringLiteral("Мяч");
    double m_stampSize = 40;
    std::optional<TgColor> m_stampColor = 0xFF17201B;
};
