// Layers as groups of elements, operations on single elements by id, and the stacking order
// of the selection.

#include "presentation/training_graphics/training_graphics_state.h"

#include <QDebug>

#include <algorithm>

using namespace Qt::StringLiterals;

TgElementPtr TgState::withMeta(const TgElementPtr &element, const TgElementMeta &meta)
{
    QCborMap map = element->toJson();
    if (meta.hidden)
        map.insert(u"hidden"_s, *meta.hidden);
    if (meta.locked)
        map.insert(u"locked"_s, *meta.locked);
    if (meta.layer)
        map.insert(u"layer"_s, *meta.layer);
    if (meta.name)
        map.insert(u"name"_s, *meta.name);
    // A map the element itself wrote always reads back.
    Result<TgElementPtr> read = TgElement::fromJson(map);
    return read ? *read : element;
}

QStringList TgState::layerNames() const
{
    QStringList names;
    for (const TgElementPtr &element : m_elements) {
        if (element->layer.trimmed().isEmpty() || names.contains(element->layer))
            continue;
        names.append(element->layer);
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0;
    });
    return names;
}

void TgState::deleteLayerGroup(const QString &layer)
{
    if (layer.trimmed().isEmpty())
        return;
    commitUndo();
    const qsizetype removed = m_elements.removeIf([&layer](const TgElementPtr &element) {
        return element->layer == layer;
    });
    if (removed == 0)
        return;
    m_selectedIds.removeIf([this](const QString &id) { return indexOfElement(id) < 0; });
    notifyListeners();
}

void TgState::duplicateLayerGroup(const QString &layer)
{
    QList<TgElementPtr> sources;
    for (const TgElementPtr &element : std::as_const(m_elements)) {
        if (element->layer == layer)
            sources.append(element);
    }
    if (sources.isEmpty())
        return;
    commitUndo();
    const QString copyLayer = layer + u"_copy"_s;
    for (const TgElementPtr &source : sources) {
        QCborMap map = source->toJson();
        map.insert(u"id"_s, newId());
        map.insert(u"layer"_s, copyLayer);
        map.insert(u"name"_s, source->name.value_or(u"Элемент"_s) + u" copy"_s);
        Result<TgElementPtr> copy = TgElement::fromJson(map);
        if (copy)
            m_elements.append(*copy);
    }
    notifyListeners();
}

void TgState::setLayerGroupLocked(const QString &layer, bool locked)
{
    if (layer.trimmed().isEmpty())
        return;
    commitUndo();
    for (TgElementPtr &element : m_elements) {
        if (element->layer == layer)
            element = withMeta(element, TgElementMeta{.locked = locked});
    }
    notifyListeners();
}

void TgState::setLayerGroupHidden(const QString &layer, bool hidden)
{
    if (layer.trimmed().isEmpty())
        return;
    commitUndo();
    for (TgElementPtr &element : m_elements) {
        if (element->layer == layer)
            element = withMeta(element, TgElementMeta{.hidden = hidden});
    }
    notifyListeners();
}

void TgState::updateElementMetaById(const QString &id, const TgElementMeta &meta)
{
    const qsizetype index = indexOfElement(id);
    if (index < 0)
        return;
    commitUndo();
    m_elements[index] = withMeta(m_elements.at(index), meta);
    notifyListeners();
}

void TgState::deleteElementById(const QString &id)
{
    const qsizetype index = indexOfElement(id);
    if (index < 0)
        return;
    commitUndo();
    m_elements.removeAt(index);
    m_selectedIds.removeAll(id);
    if (m_selectedIds.isEmpty() && !m_elements.isEmpty())
        m_selectedIds.append(m_elements.last()->id);
    notifyListeners();
}

void TgState::replaceElement(const TgElementPtr &element)
{
    if (!element)
        return;
    const qsizetype index = indexOfElement(element->id);
    if (index < 0) {
        qDebug().noquote() << u"⚠️ replaceElement: element "_s + element->id + u" not found"_s;
        return;
    }
    commitUndo();
    m_elements[index] = element;
    if (!m_selectedIds.contains(element->id))
        m_selectedIds = QStringList{element->id};
    notifyListeners();
}

void TgState::sendToBack()
{
    if (m_selectedIds.isEmpty())
        return;
    commitUndo();
    for (auto it = m_selectedIds.crbegin(); it != m_selectedIds.crend(); ++it) {
        const qsizetype index = indexOfElement(*it);
        if (index >= 0)
            m_elements.move(index, 0);
    }
    notifyListeners();
}

void TgState::bringToFront()
{
    if (m_selectedIds.isEmpty())
        return;
    commitUndo();
    for (const QString &id : std::as_const(m_selectedIds)) {
        const qsizetype index = indexOfElement(id);
        if (index >= 0)
            m_elements.move(index, m_elements.size() - 1);
    }
    notifyListeners();
}

void TgState::moveSelectedBackward()
{
    if (m_selectedIds.isEmpty())
        return;
    commitUndo();
    for (const QString &id : std::as_const(m_selectedIds)) {
        const qsizetype index = indexOfElement(id);
        if (index > 0)
            m_elements.swapItemsAt(index, index - 1);
    }
    notifyListeners();
}

void TgState::moveSelectedForward()
{
    if (m_selectedIds.isEmpty())
        return;
    commitUndo();
    for (const QString &id : std::as_const(m_selectedIds)) {
        const qsizetype index = indexOfElement(id);
        if (index >= 0 && index + 1 < m_elements.size())
            m_elements.swapItemsAt(index, index + 1);
    }
    notifyListeners();
}
