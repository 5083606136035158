#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <initializer_list>

// The name of a server record within its section, used in note keys and folder ids, so it must
// be the same in every run and on every machine for the same record.
namespace workspace_record_key {

// Compact JSON with the keys of every object, however deep, in ascending UTF-16 order: two
// records with the same content give the same bytes whatever order the server sent.
QByteArray canonicalJson(const QCborValue &value);

// "hash:" followed by the 32-bit FNV-1a of the record's canonical JSON, as eight lower-case
// hexadecimal digits.
QString contentKey(const QCborMap &record);

// The first of `keyNames` whose value, as trimmed text ("null" read as empty), is not empty
// gives the key name, ":" and that text, in which every run of characters outside a-z, A-Z,
// 0-9, "_", ":" and "-" becomes one "_". A record with none of them is named by its content.
QString of(const QCborMap &record, std::initializer_list<QStringView> keyNames);

} // namespace workspace_record_key
