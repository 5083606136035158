#pragma once

#include "core/json/json_value.h"

#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

// A server record read through alias keys: the same field may arrive under several names.
//
// `value` is an alias chain: the first key whose value is present (not absent, not null)
// wins, even when that value is empty or unreadable. The typed readers instead take the first
// key whose value reads as that type, so a blank or malformed alias falls through to the next.
class JsonRecord
{
public:
    JsonRecord() = default;
    JsonRecord(QCborMap map);

    const QCborMap &map() const { return m_map; }

    QCborValue value(json::Keys keys) const;
    bool has(json::Keys keys) const;

    // An integer or a text holding one (json::integer); a real is not.
    std::optional<qint64> integer(json::Keys keys) const;
    // A number truncated toward zero, or a text holding an integer or a real (truncated).
    std::optional<qint64> truncatedInteger(json::Keys keys) const;
    std::optional<double> real(json::Keys keys) const;
    double realOr(json::Keys keys, double fallback) const;
    std::optional<bool> truth(json::Keys keys) const;
    bool flag(json::Keys keys, bool fallback = false) const;
    // The trimmed text form of the first alias holding a text, number or truth value;
    // `fallback` when none does.
    QString text(json::Keys keys, const QString &fallback = {}) const;
    // A server id (an integer or a text holding one); 0 when absent or not a whole number.
    qint64 id(json::Keys keys) const;

    JsonRecord record(json::Keys keys) const;
    QCborArray array(json::Keys keys) const;
    QList<JsonRecord> records(json::Keys keys) const;

private:
    template <typename Reader>
    auto firstRead(json::Keys keys, Reader read) const -> decltype(read(QCborValue()));

    QCborMap m_map;
};
