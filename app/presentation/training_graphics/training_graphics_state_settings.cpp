// Scene settings: 3D mode and camera, presentation mode, field size and picture, viewport
// lock, grid and continuous drawing.

#include "presentation/training_graphics/training_graphics_state.h"

#include <QDebug>

using namespace Qt::StringLiterals;

void TgState::set3DParams(bool is3DMode, const Tg3DParams &params)
{
    m_is3DMode = is3DMode;
    if (params.rotationX)
        m_rotationX = *params.rotationX;
    if (params.rotationY)
        m_rotationY = *params.rotationY;
    if (params.rotationZ)
        m_rotationZ = *params.rotationZ;
    if (params.perspective)
        m_perspective = *params.perspective;
    if (params.cameraZoom)
        m_camera3DZoom = qBound(0.96, *params.cameraZoom, 1.38);
    if (params.fieldSize)
        m_fieldLogicalSize = normalizeFootballFieldSize(*params.fieldSize);
    notifyListeners();
}

void TgState::toggle3DMode()
{
    set3DParams(!m_is3DMode);
}

void TgState::setPresentationMode(bool on)
{
    m_presentationMode = on;
    if (on) {
        m_is3DMode = true;
        m_rotationX = qBound(-0.52, m_rotationX, -0.22);
        m_perspective = qBound(0.0009, m_perspective, 0.0018);
    }
    notifyListeners();
}

void TgState::togglePresentationMode()
{
    setPresentationMode(!m_presentationMode);
}

void TgState::setCustomFieldTexture(const QString &base64, const QString &name)
{
    if (!isCustomFieldTextureWithinLimit(base64)) {
        qWarning().noquote() << "[TG_STATE] custom field texture over the size limit refused:" << base64.size()
                             << "characters";
        return;
    }
    commitUndo();
    m_customFieldTextureBase64 = base64;
    const QString trimmed = name.trimmed();
    m_customFieldTextureName = trimmed.isEmpty() ? u"Своя текстура"_s : trimmed;
    notifyListeners();
}

void TgState::clearCustomFieldTexture()
{
    if (!hasCustomFieldTexture())
        return;
    commitUndo();
    m_customFieldTextureBase64.reset();
    m_customFieldTextureName.reset();
    m_customFieldTextureOpacity = 0.72;
    notifyListeners();
}

bool TgState::hasCustomFieldTexture() const
{
    return m_customFieldTextureBase64 && !m_customFieldTextureBase64->isEmpty();
}

void TgState::setCustomFieldTextureOpacity(double opacity)
{
    m_customFieldTextureOpacity = qBound(0.0, opacity, 1.0);
    notifyListeners();
}

void TgState::setLockViewport(bool locked)
{
    m_lockViewportGestures = locked;
    notifyListeners();
}

void TgState::toggleGrid()
{
    m_gridEnabled = !m_gridEnabled;
    notifyListeners();
}

void TgState::toggleContinuousDrawMode()
{
    m_continuousDrawMode = !m_continuousDrawMode;
    notifyListeners();
}
