#pragma once

#include <QCborMap>
#include <QList>

#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

// "Выберите класс": one option per class, in the order given, each named by the class's
// "name" ("Без названия" without one).
class ClassChoice
{
public:
    // The chosen class's id; nothing when the dialog was closed another way.
    static QCoro::Task<std::optional<qint64>> choose(QWidget *anchor, QList<QCborMap> classes);
};
