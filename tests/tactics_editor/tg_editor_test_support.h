#pragma once

#include "presentation/training_graphics/training_graphics_state.h"
#include "presentation/training_graphics/training_graphics_state_edits.h"

#include <QLineF>
#include <QSignalSpy>

#include <memory>

namespace tgedit {

// Puts an element of any kind on the board and returns its id. The board's tools make a slot
// (a line drawn by a press and release) and the element takes the slot's place and id; the
// selection is left empty. The history grows by two steps per element.
inline QString put(TgState &state, std::shared_ptr<TgElement> element)
{
    state.setTool(TgTool::line);
    state.onPanStart({0, 0});
    state.onPanEnd();
    const QString id = state.selectedId().value_or(QString());
    element->id = id;
    state.replaceElement(element);
    state.clearSelection();
    return id;
}

template <class T>
std::shared_ptr<T> make()
{
    return std::make_shared<T>();
}

inline std::shared_ptr<TgLine> line(QPointF a, QPointF b)
{
    auto l = make<TgLine>();
    l->a = a;
    l->b = b;
    return l;
}

inline std::shared_ptr<TgStamp> stamp(QPointF pos, double size = 40)
{
    auto s = make<TgStamp>();
    s->asset = QStringLiteral("velmoranda://ball");
    s->pos = pos;
    s->size = size;
    return s;
}

inline std::shared_ptr<TgRect> rect(QPointF position, double width = 100, double height = 60)
{
    auto r = make<TgRect>();
    r->position = position;
    r->width = width;
    r->height = height;
    return r;
}

inline std::shared_ptr<TgText> text(QPointF position, double size = 20)
{
    auto t = make<TgText>();
    t->position = position;
    t->text = QStringLiteral("Пас");
    t->size = size;
    return t;
}

// The element with the id, as its kind; null when missing or of another kind.
template <class T>
const T *find(const TgState &state, const QString &id)
{
    for (const TgElementPtr &element : state.elements()) {
        if (element->id == id)
            return dynamic_cast<const T *>(element.get());
    }
    return nullptr;
}

inline bool near(QPointF a, QPointF b, double epsilon = 1e-9)
{
    return QLineF(a, b).length() <= epsilon;
}

} // namespace tgedit
