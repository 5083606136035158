// Edits of the selected element from the property panels, toolbars and playback steps: style
// updates, absolute rotation, stamp size and opacity, duplicate, delete and route copies.
#include "presentation/training_graphics/tg_element_edit.h"
#include "presentation/training_graphics/training_graphics_state.h"
#include "presentation/training_graphics/training_graphics_state_edits.h"

#include <QCborMap>

#include <algorithm>

template <class T, class Edit>
void TgState::editSelected(bool refuseLocked, Edit edit)
{
    const TgElementPtr current = selected();
    const T *typed = dynamic_cast<const T *>(current.get());
    if (!typed || (refuseLocked && current->locked))
        return;
    commitUndo();
    const qsizetype index = indexOfElement(current->id);
    if (index < 0)
        return;
    auto copy = std::make_shared<T>(*typed);
    edit(*copy);
    m_elements[index] = copy;
    notifyListeners();
}

void TgState::updateSelectedLine(const TgLineUpdate &u)
{
    const TgElementPtr current = selected();
    if (!current)
        return;
    if (current->elementKind() == TgElementKind::editableCurve) {
        updateSelectedCurve(
            {.arrowSize = u.arrow, .color = u.color, .end = u.end, .kind = u.kind, .opacity = u.opacity, .width = u.width});
        return;
    }
    if (current->elementKind() != TgElementKind::line)
        return;
    editSelected<TgLine>(false, [&u](TgLine &line) {
        line.a = u.a.value_or(line.a);
        line.b = u.b.value_or(line.b);
        line.color = u.color.value_or(line.color);
        line.width = u.width.value_or(line.width);
        line.kind = u.kind.value_or(line.kind);
        line.end = u.end.value_or(line.end);
        line.arrowSize = u.arrow.value_or(line.arrowSize);
        line.opacity = u.opacity.value_or(line.opacity);
        line.curveMode = u.curveMode.value_or(line.curveMode);
        line.curveAmount = u.curveAmount.value_or(line.curveAmount);
    });
}

void TgState::updateSelectedCurve(const TgCurveUpdate &u)
{
    editSelected<TgEditableCurve>(false, [&u](TgEditableCurve &curve) {
        curve.arrowSize = u.arrowSize.value_or(curve.arrowSize);
        curve.color = u.color.value_or(curve.color);
        curve.curveType = u.curveType.value_or(curve.curveType);
        curve.end = u.end.value_or(curve.end);
        curve.kind = u.kind.value_or(curve.kind);
        curve.opacity = u.opacity.value_or(curve.opacity);
        curve.width = u.width.value_or(curve.width);
    });
}

void TgState::updateSelectedStamp(const TgStampUpdate &u)
{
    editSelected<TgStamp>(true, [&u](TgStamp &stamp) {
        if (u.size)
            stamp.size = std::clamp(*u.size, 20.0, 260.0);
        stamp.rotation = u.rotation.value_or(stamp.rotation);
        if (u.color)
            stamp.color = u.color;
        if (u.playerColors)
            stamp.playerColors = u.playerColors;
    });
}

void TgState::updateSelectedText(const TgTextUpdate &u)
{
    editSelected<TgText>(false, [&u](TgText &text) {
        text.text = u.text.value_or(text.text);
        text.color = u.color.value_or(text.color);
        text.opacity = u.opacity.value_or(text.opacity);
        text.size = u.size.value_or(text.size);
        text.style = u.style.value_or(text.style);
        text.weight = u.weight.value_or(text.weight);
        text.alignment = u.align.value_or(text.alignment);
    });
}

void TgState::updateSelectedShape(const TgShapeUpdate &u)
{
    const TgElementPtr current = selected();
    if (!current)
        return;
    if (current->elementKind() == TgElementKind::rect) {
        editSelected<TgRect>(false, [&u](TgRect &rect) {
            rect.fill = u.fill.value_or(rect.fill);
            rect.opacity = u.opacity.value_or(rect.opacity);
            rect.border = u.border.value_or(rect.border);
            rect.borderWidth = u.borderW.value_or(rect.borderWidth);
            rect.borderRadius = u.borderRadius.value_or(rect.borderRadius);
        });
    } else if (current->elementKind() == TgElementKind::circle) {
        editSelected<TgCircle>(false, [&u](TgCircle &circle) {
            circle.fill = u.fill.value_or(circle.fill);
            circle.opacity = u.opacity.value_or(circle.opacity);
            circle.border = u.border.value_or(circle.border);
            circle.borderWidth = u.borderW.value_or(circle.borderWidth);
        });
    } else {
        // Other kinds keep their look; the step is still recorded and announced.
        commitUndo();
        if (indexOfElement(current->id) >= 0)
            notifyListeners();
    }
}

void TgState::setSelectedRotationAbsolute(double radians)
{
    const TgElementPtr current = selected();
    if (!current || current->locked)
        return;
    switch (current->elementKind()) {
    case TgElementKind::rect:
        editSelected<TgRect>(true, [radians](TgRect &rect) { rect.rotation = radians; });
        return;
    case TgElementKind::circle:
        editSelected<TgCircle>(true, [radians](TgCircle &circle) { circle.rotation = radians; });
        return;
    case TgElementKind::text:
        editSelected<TgText>(true, [radians](TgText &text) { text.rotation = radians; });
        return;
    case TgElementKind::stamp:
        editSelected<TgStamp>(true, [radians](TgStamp &stamp) { stamp.rotation = radians; });
        return;
    default:
        // Kinds without a rotation stay as they are; the step is still recorded and announced.
        commitUndo();
        if (indexOfElement(current->id) >= 0)
            notifyListeners();
        return;
    }
}

void TgState::setSelectedStampOpacity(double value)
{
    editSelected<TgStamp>(false, [value](TgStamp &stamp) { stamp.opacity = std::clamp(value, 0.0, 1.0); });
}

void TgState::setSelectedStampSize(double value)
{
    editSelected<TgStamp>(false, [value](TgStamp &stamp) { stamp.size = std::clamp(value, 20.0, 260.0); });
}

void TgState::duplicateSelected()
{
    const TgElementPtr current = selected();
    if (!current)
        return;
    commitUndo();
    switch (current->elementKind()) {
    case TgElementKind::line:
    case TgElementKind::rect:
    case TgElementKind::circle:
    case TgElementKind::text:
    case TgElementKind::stamp:
    case TgElementKind::editableCurve:
    case TgElementKind::wavy:
    case TgElementKind::editableWavy:
    case TgElementKind::editableZigzag:
    case TgElementKind::editableSpring:
    case TgElementKind::editableSpiral:
        break;
    default:
        // Zones, polylines, groups and the plain curve-like kinds are not copied here.
        return;
    }
    std::shared_ptr<TgElement> copy = TgElementEdit::mapPoints(*current, [](QPointF p) { return p + QPointF(18, 18); });
    copy->id = newId();
    m_elements.append(copy);
    selectById(copy->id);
    notifyListeners();
}

void TgState::deleteSelected()
{
    if (m_selectedIds.isEmpty())
        return;
    commitUndo();
    const QStringList ids = m_selectedIds;
    m_elements.removeIf([&ids](const TgElementPtr &element) { return ids.contains(element->id); });
    m_selectedIds.clear();
    clearTransientState();
    notifyListeners();
}

QHash<QString, QString> TgState::duplicateAnimationRoutes(const QStringList &ids)
{
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QList<TgElementPtr> routes;
    for (const TgElementPtr &element : std::as_const(m_elements)) {
        if (!wanted.contains(element->id))
            continue;
        switch (element->elementKind()) {
        case TgElementKind::line:
        case TgElementKind::wavy:
        case TgElementKind::editableWavy:
        case TgElementKind::curve:
        case TgElementKind::editableCurve:
            routes.append(element);
            break;
        default:
            break;
        }
    }
    QHash<QString, QString> copies;
    if (routes.isEmpty())
        return copies;

    commitUndo();
    // One time stamp for the whole batch, taken from the id clock so that no other element of
    // the process shares it.
    const qint64 stamp = newId().toLongLong();
    for (qsizetype i = 0; i < routes.size(); ++i) {
        const TgElementPtr &route = routes.at(i);
        QCborMap map = route->toJson();
        const QString copyId = QString::number(stamp) + u'_' + QString::number(i);
        map.insert(u"id"_qs, copyId);
        map.insert(u"name"_qs, route->name.value_or(u"Маршрут"_qs) + u" копия"_qs);
        map.insert(u"createdAt"_qs, stamp + i);
        Result<TgElementPtr> copy = TgElement::fromJson(map);
        if (!copy.ok()) {
            qWarning().noquote() << "[TG_STATE] route copy not made:" << copy.error();
            continue;
        }
        m_elements.append(std::move(copy).value());
        copies.insert(route->id, copyId);
    }
    notifyListeners();
    return copies;
}
