#include "presentation/training_graphics/training_graphics_state.h"

#include "toolkit/clock.h"

#include <algorithm>

TgMatrix4 tgIdentityMatrix()
{
    TgMatrix4 matrix{};
    matrix[0] = matrix[5] = matrix[10] = matrix[15] = 1;
    return matrix;
}

TgViewportTransform::TgViewportTransform(QObject *parent)
    : QObject(parent)
    , m_matrix(tgIdentityMatrix())
{
}

void TgViewportTransform::setMatrix(const TgMatrix4 &matrix)
{
    if (matrix == m_matrix)
        return;
    m_matrix = matrix;
    Q_EMIT matrixChanged();
}

TgState::TgState(qint64 teamId, QString teamName, QObject *parent)
    : QObject(parent)
    , m_teamId(teamId)
    , m_teamName(std::move(teamName))
    , m_viewport(new TgViewportTransform(this))
{
}

TgState::~TgState() = default;

std::optional<QString> TgState::selectedId() const
{
    if (m_selectedIds.isEmpty())
        return std::nullopt;
    return m_selectedIds.first();
}

TgElementPtr TgState::selected() const
{
    const std::optional<QString> id = selectedId();
    if (!id)
        return nullptr;
    const qsizetype index = indexOfElement(*id);
    return index < 0 ? nullptr : m_elements.at(index);
}

QRectF TgState::selectionBounds() const
{
    std::optional<TgElement::Box> result;
    for (const QString &id : m_selectedIds) {
        const qsizetype index = indexOfElement(id);
        if (index < 0)
            continue;
        const TgElement::Box box = m_elements.at(index)->boundsBox();
        result = result ? result->united(box) : box;
    }
    return result ? result->toRect() : QRectF(0, 0, 0, 0);
}

void TgState::selectById(const QString &id)
{
    m_selectedIds = QStringList{id};
    m_tool = TgTool::select;
    clearTransientState();
    notifyListeners();
}

void TgState::selectMultiple(const QStringList &ids)
{
    m_selectedIds.clear();
    for (const QString &id : ids)
        addSelectedId(id);
    m_tool = TgTool::select;
    clearTransientState();
    notifyListeners();
}

void TgState::clearSelection()
{
    m_selectedIds.clear();
    notifyListeners();
}

void TgState::setActiveStamp(const QString &asset)
{
    m_activeStampAsset = asset;
    m_tool = TgTool::stamp;
    notifyListeners();
}

void TgState::undo()
{
    if (m_undoStack.isEmpty())
        return;
    TgSnapshot current = makeSnapshot();
    const TgSnapshot previous = m_undoStack.takeLast();
    m_redoStack.append(std::move(current));
    restoreSnapshot(previous);
}

void TgState::redo()
{
    if (m_redoStack.isEmpty())
        return;
    TgSnapshot current = makeSnapshot();
    const TgSnapshot next = m_redoStack.takeLast();
    m_undoStack.append(std::move(current));
    restoreSnapshot(next);
}

void TgState::commitUndo()
{
    m_undoStack.append(makeSnapshot());
    m_redoStack.clear();
}

TgSnapshot TgState::makeSnapshot() const
{
    TgSnapshot s;
    s.elements = m_elements;
    s.selectedIds = m_selectedIds;
    s.tool = m_tool;
    s.fieldEditMode = m_fieldEditMode;
    s.lockViewportGestures = m_lockViewportGestures;
    s.stickyStampMode = m_stickyStampMode;
    s.fieldView = m_fieldView;
    s.gridEnabled = m_gridEnabled;
    s.gridStep = m_gridStep;
    s.snapRotationEnabled = m_snapRotationEnabled;
    s.snapRotationDegrees = m_snapRotationDegrees;
    s.activeStampAsset = m_activeStampAsset;
    s.viewport = m_viewport->matrix();
    s.is3DMode = m_is3DMode;
    s.presentationMode = m_presentationMode;
    s.rotationX = m_rotationX;
    s.rotationY = m_rotationY;
    s.rotationZ = m_rotationZ;
    s.perspective = m_perspective;
    s.camera3DZoom = m_camera3DZoom;
    s.fieldLogicalSize = m_fieldLogicalSize;
    s.customFieldTextureBase64 = m_customFieldTextureBase64;
    s.customFieldTextureName = m_customFieldTextureName;
    s.customFieldTextureOpacity = m_customFieldTextureOpacity;
    return s;
}

void TgState::restoreSnapshot(const TgSnapshot &s)
{
    m_elements = s.elements;
    m_selectedIds = s.selectedIds;
    m_tool = s.tool;
    m_fieldEditMode = s.fieldEditMode;
    m_lockViewportGestures = s.lockViewportGestures;
    m_stickyStampMode = s.stickyStampMode;
    m_fieldView = s.fieldView;
    m_gridEnabled = s.gridEnabled;
    m_gridStep = s.gridStep;
    m_snapRotationEnabled = s.snapRotationEnabled;
    m_snapRotationDegrees = s.snapRotationDegrees;
    m_activeStampAsset = s.activeStampAsset;
    m_viewport->setMatrix(s.viewport);
    m_is3DMode = s.is3DMode;
    m_presentationMode = s.presentationMode;
    m_rotationX = s.rotationX;
    m_rotationY = s.rotationY;
    m_rotationZ = s.rotationZ;
    m_perspective = s.perspective;
    m_camera3DZoom = s.camera3DZoom;
    m_fieldLogicalSize = s.fieldLogicalSize;
    m_customFieldTextureBase64 = s.customFieldTextureBase64;
    m_customFieldTextureName = s.customFieldTextureName;
    m_customFieldTextureOpacity = s.customFieldTextureOpacity;
    clearTransientState();
    notifyListeners();
}

void TgState::setAnimationPositionOverrides(const QHash<QString, QPointF> &overrides)
{
    if (sameAnimationOverrides(overrides))
        return;
    m_animationPositionOverrides = overrides;
    notifyListeners();
}

void TgState::clearAnimationPositionOverrides()
{
    if (m_animationPositionOverrides.isEmpty())
        return;
    m_animationPositionOverrides.clear();
    notifyListeners();
}

bool TgState::sameAnimationOverrides(const QHash<QString, QPointF> &overrides) const
{
    if (overrides.size() != m_animationPositionOverrides.size())
        return false;
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        const auto current = m_animationPositionOverrides.constFind(it.key());
        if (current == m_animationPositionOverrides.cend())
            return false;
        if (current->x() != it->x() || current->y() != it->y())
            return false;
    }
    return true;
}

QString TgState::newId()
{
    // Several elements are often created within one microsecond (a preset makes up to 72 at
    // once), so a stamp never repeats: it moves past the last one handed out.
    static qint64 last = 0;
    const qint64 now = toolkit::Clock::instance().nowMs() * 1000;
    last = std::max(now, last + 1);
    return QString::number(last);
}

void TgState::clearTransientState()
{
    m_draftElement.reset();
    m_gestureOriginals.reset();
    m_panStart.reset();
    m_panLast.reset();
}

qsizetype TgState::indexOfElement(const QString &id) const
{
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        if (m_elements.at(i)->id == id)
            return i;
    }
    return -1;
}

void TgState::addSelectedId(const QString &id)
{
    if (!m_selectedIds.contains(id))
        m_selectedIds.append(id);
}
