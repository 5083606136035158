#pragma once

#include "core/json/ordered_json.h"
#include "presentation/training_graphics/tg_models.h"

#include <QCborMap>
#include <QFile>
#include <QString>

#include <memory>

namespace tgtest {

// Parses JSON written with single quotes in place of double quotes (test text stays readable
// without escapes); an empty map when the text is not a JSON object.
inline QCborMap json(const char *text)
{
    QByteArray bytes(text);
    bytes.replace('\'', '"');
    QString error;
    const auto value = OrderedJson::parse(bytes, &error);
    if (!value || !value->isMap()) {
        qWarning("test JSON does not parse: %s (%s)", text, qPrintable(error));
        return {};
    }
    return value->toMap();
}

inline QCborMap fixture(const QString &name)
{
    QFile file(QStringLiteral(VELMORANDA_TEST_DATA_DIR "/tactics_model/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("missing fixture %s", qPrintable(name));
        return {};
    }
    const auto value = OrderedJson::parse(file.readAll());
    return value && value->isMap() ? value->toMap() : QCborMap();
}

inline QByteArray text(const QCborMap &map)
{
    return OrderedJson::write(map);
}

inline QStringList keys(const QCborMap &map)
{
    QStringList result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.append(it.key().toString());
    return result;
}

// Reads a map of the model encoding that must read.
inline TgElementPtr read(const QCborMap &map)
{
    Result<TgElementPtr> element = TgElement::fromJson(map);
    if (!element) {
        qWarning("element does not read: %s", qPrintable(element.error()));
        return nullptr;
    }
    return *element;
}

template <class T>
std::shared_ptr<const T> readAs(const QCborMap &map)
{
    return std::dynamic_pointer_cast<const T>(read(map));
}

} // namespace tgtest
