#include "platform/file_key_value_store.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

bool isStorable(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

QVariant normalised(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        return QVariant::fromValue<qlonglong>(value.toLongLong());
    default:
        return value;
    }
}

} // namespace

FileKeyValueStore::FileKeyValueStore(QString filePath)
    : m_filePath(std::move(filePath))
{
    load();
}

QString FileKeyValueStore::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .absoluteFilePath(QStringLiteral("preferences.json"));
}

void FileKeyValueStore::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_damaged = true;
        qWarning().noquote() << "[PREFS] cannot read" << m_filePath << "-" << file.errorString()
                             << "- starting with empty preferences";
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_damaged = true;
        qWarning().noquote() << "[PREFS] damaged preferences file" << m_filePath
                             << "- starting with empty preferences; the file is kept until the next write";
        return;
    }
    m_values = document.object().toVariantMap();
}

bool FileKeyValueStore::save(const QVariantMap &values)
{
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "[PREFS] cannot write" << m_filePath << "-" << file.errorString();
        return false;
    }
    file.write(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qWarning().noquote() << "[PREFS] cannot write" << m_filePath << "-" << file.errorString();
        return false;
    }
    m_damaged = false;
    return true;
}

QVariant FileKeyValueStore::value(const QString &key) const
{
    return m_values.value(key);
}

bool FileKeyValueStore::contains(const QString &key) const
{
    return m_values.contains(key);
}

QStringList FileKeyValueStore::keys() const
{
    return m_values.keys();
}

bool FileKeyValueStore::setValue(const QString &key, const QVariant &value)
{
    return update({{key, value}}, {});
}

bool FileKeyValueStore::remove(const QString &key)
{
    if (!m_values.contains(key))
        return true;
    return update({}, {key});
}

bool FileKeyValueStore::update(const QVariantMap &values, const QStringList &removals)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!isStorable(it.value())) {
            qWarning().noquote() << "[PREFS] refusing to store a value of type" << it.value().typeName()
                                 << "under" << it.key();
            return false;
        }
    }
    QVariantMap next = m_values;
    for (const QString &key : removals)
        next.remove(key);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        next.insert(it.key(), normalised(it.value()));
    if (!save(next))
        return false;
    m_values = std::move(next);
    return true;
}

} // namespace platform
