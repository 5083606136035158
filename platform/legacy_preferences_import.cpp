#include "platform/legacy_preferences_import.h"

#include "platform/key_value_store.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace platform {

QString legacyPreferencesPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .absoluteFilePath(QStringLiteral("preferences.json"));
}

LegacyImport importLegacyPreferences(KeyValueStore &store, const QString &jsonPath)
{
    QFile file(jsonPath);
    if (!file.exists())
        return LegacyImport::NoFile;
    QJsonParseError error;
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    file.close();
    if (!document.isObject()) {
        qWarning().noquote() << "[PREFS] old preferences file" << jsonPath
                             << "is damaged or unreadable - nothing imported, the file is left as it is";
        return LegacyImport::Damaged;
    }

    QVariantMap values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->isBool() || it->isDouble() || it->isString())
            values.insert(it.key(), it->toVariant());
        else
            qWarning().noquote() << "[PREFS] old preference" << it.key() << "holds no storable value - left out";
    }
    if (!store.update(values, {})) {
        qWarning().noquote() << "[PREFS] importing the old preferences failed - the file is kept for the next run";
        return LegacyImport::WriteFailed;
    }

    const QString backup = jsonPath + QStringLiteral(".bak");
    QFile::remove(backup);
    if (!QFile::rename(jsonPath, backup))
        qWarning().noquote() << "[PREFS] cannot rename" << jsonPath << "to" << backup;
    qDebug().noquote() << "[PREFS] imported" << values.size() << "old preferences from" << jsonPath;
    return LegacyImport::Imported;
}

} // namespace platform
