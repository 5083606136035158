#include "core/utils/pref_utils.h"

#include "core/network/endpoints.h"
#include "engine/plugin_registry.h"
#include "platform/key_value_store.h"

#include <QDebug>

namespace {

std::shared_ptr<platform::KeyValueStore> &held()
{
    static std::shared_ptr<platform::KeyValueStore> store;
    return store;
}

const QString &key(QStringView name)
{
    // Each prefixed key is built once and reused.
    static QHash<QString, QString> cache;
    const QString plain = name.toString();
    auto it = cache.find(plain);
    if (it == cache.end())
        it = cache.insert(plain, PrefUtils::prefixed(name));
    return *it;
}

const QString userPhotoKey = QStringLiteral("user_photo");
const QString unreadChatsKey = QStringLiteral("unread_chats_count");
const QString themeDataKey = QStringLiteral("themeData");

std::optional<qint64> readInteger(platform::KeyValueStore *store, const QString &name)
{
    if (!store)
        return std::nullopt;
    const QVariant value = store->value(name);
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    case QMetaType::QString: {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> readString(platform::KeyValueStore *store, const QString &name)
{
    if (!store)
        return std::nullopt;
    const QVariant value = store->value(name);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<bool> readBool(platform::KeyValueStore *store, const QString &name)
{
    if (!store)
        return std::nullopt;
    const QVariant value = store->value(name);
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

bool write(const QString &name, const QVariant &value)
{
    auto *store = PrefUtils::instance();
    return store && store->setValue(name, value);
}

bool erase(const QString &name)
{
    auto *store = PrefUtils::instance();
    return store && store->remove(name);
}

bool writeIdOrRemove(const QString &name, std::optional<qint64> id)
{
    return id && *id >= 1 ? write(name, QVariant::fromValue<qlonglong>(*id)) : erase(name);
}

bool writeTextOrRemove(const QString &name, const QString &text)
{
    return text.isEmpty() ? erase(name) : write(name, text);
}

// The keys of a session: removed before a new one is written.
QStringList sessionKeys()
{
    QStringList keys;
    for (const QStringView name : {u"userId", u"teamId", u"userClubId", u"userClubName", u"activeStaffClubId",
                                   u"activeStaffClubName", u"activeWorkspaceType", u"activeWorkspaceClubId",
                                   u"activeWorkspaceTeamId", u"activeWorkspaceStaffAccessId", u"userRole",
                                   u"userFirstName", u"userLastName", u"userEmail"}) {
        keys.append(key(name));
    }
    keys.append(userPhotoKey);
    return keys;
}

} // namespace

QString PrefUtils::prefixed(QStringView name)
{
    return keyPrefix.toString() + name.toString();
}

platform::KeyValueStore *PrefUtils::freshStore()
{
    auto store = engine::PluginRegistry::instance().sharedFacility<platform::KeyValueStore>();
    if (!store)
        qWarning().noquote() << "[PREFS] no key-value store is registered";
    return store.get();
}

platform::KeyValueStore *PrefUtils::instance()
{
    auto &store = held();
    if (!store) {
        store = engine::PluginRegistry::instance().sharedFacility<platform::KeyValueStore>();
        if (!store)
            qWarning().noquote() << "[PREFS] no key-value store is registered";
    }
    return store.get();
}

platform::KeyValueStore *PrefUtils::heldStore()
{
    return held().get();
}

void PrefUtils::releaseStore()
{
    held().reset();
}

std::optional<qint64> PrefUtils::getUserId() { return readInteger(instance(), key(u"userId")); }
bool PrefUtils::setUserId(qint64 id) { return write(key(u"userId"), QVariant::fromValue<qlonglong>(id)); }
bool PrefUtils::getIsSignIn() { return readBool(instance(), key(u"signIn")).value_or(false); }
bool PrefUtils::setIsSignIn(bool signedIn) { return write(key(u"signIn"), signedIn); }
QString PrefUtils::getRole() { return readString(instance(), key(u"userRole")).value_or(QString()); }
bool PrefUtils::setRole(const QString &role) { return write(key(u"userRole"), role); }
QString PrefUtils::getUserFirstName() { return readString(instance(), key(u"userFirstName")).value_or(QString()); }
bool PrefUtils::setUserFirstName(const QString &name) { return write(key(u"userFirstName"), name); }
QString PrefUtils::getUserLastName() { return readString(instance(), key(u"userLastName")).value_or(QString()); }
bool PrefUtils::setUserLastName(const QString &name) { return write(key(u"userLastName"), name); }
QString PrefUtils::getUserEmail() { return readString(instance(), key(u"userEmail")).value_or(QString()); }
bool PrefUtils::setUserEmail(const QString &email) { return write(key(u"userEmail"), email); }

std::optional<QString> PrefUtils::getUserPhoto()
{
    const auto name = readString(instance(), userPhotoKey);
    if (!name || name->isEmpty())
        return std::nullopt;
    return Endpoints::uploadsBase() + *name;
}

bool PrefUtils::setUserPhoto(const QString &fileName) { return write(userPhotoKey, fileName); }
std::optional<qint64> PrefUtils::getTeamId() { return readInteger(instance(), key(u"teamId")); }
bool PrefUtils::setTeamId(qint64 id) { return write(key(u"teamId"), QVariant::fromValue<qlonglong>(id)); }
std::optional<qint64> PrefUtils::getUserClubId() { return readInteger(instance(), key(u"userClubId")); }
bool PrefUtils::setUserClubId(qint64 id) { return write(key(u"userClubId"), QVariant::fromValue<qlonglong>(id)); }

QString PrefUtils::getUserClubName()
{
    return readString(instance(), key(u"userClubName")).value_or(defaultClubName.toString());
}

bool PrefUtils::setUserClubName(const QString &name) { return write(key(u"userClubName"), name); }
std::optional<qint64> PrefUtils::getActiveStaffClubId() { return readInteger(instance(), key(u"activeStaffClubId")); }

bool PrefUtils::setActiveStaffClubId(qint64 id)
{
    return writeIdOrRemove(key(u"activeStaffClubId"), id);
}

bool PrefUtils::setActiveStaffClubName(const QString &name)
{
    return writeTextOrRemove(key(u"activeStaffClubName"), name.trimmed());
}

bool PrefUtils::setActiveWorkspaceType(const QString &type)
{
    return writeTextOrRemove(key(u"activeWorkspaceType"), type.trimmed().toLower());
}

bool PrefUtils::setActiveWorkspaceScope(std::optional<qint64> clubId, std::optional<qint64> teamId,
                                        std::optional<qint64> staffAccessId)
{
    // One write for the three keys, so that a failure never leaves a mixed scope behind.
    QVariantMap values;
    QStringList removals;
    for (const auto &[name, id] : {std::pair{u"activeWorkspaceClubId", clubId},
                                   std::pair{u"activeWorkspaceTeamId", teamId},
                                   std::pair{u"activeWorkspaceStaffAccessId", staffAccessId}}) {
        if (id && *id >= 1)
            values.insert(key(name), QVariant::fromValue<qlonglong>(*id));
        else
            removals.append(key(name));
    }
    auto *store = instance();
    return store && store->update(values, removals);
}

bool PrefUtils::clearActiveWorkspaceScope()
{
    return setActiveWorkspaceScope(std::nullopt, std::nullopt, std::nullopt);
}

std::optional<qint64> PrefUtils::getActiveWorkspaceStaffAccessId()
{
    return readInteger(instance(), key(u"activeWorkspaceStaffAccessId"));
}

bool PrefUtils::getAgreedEula() { return readBool(instance(), key(u"agreedEula")).value_or(false); }
bool PrefUtils::setAgreedEula() { return write(key(u"agreedEula"), true); }
bool PrefUtils::getIsIntro() { return readBool(instance(), key(u"isIntro")).value_or(true); }
std::optional<qint64> PrefUtils::getUnreadChatsCount() { return readInteger(freshStore(), unreadChatsKey); }

bool PrefUtils::setUnreadChatsCount(qint64 count)
{
    auto *store = freshStore();
    return store && store->setValue(unreadChatsKey, QVariant::fromValue<qlonglong>(count));
}

bool PrefUtils::clearAll()
{
    auto *store = instance();
    return store && store->update({{key(u"signIn"), false}}, sessionKeys());
}

bool PrefUtils::startSession(const UserSession &session)
{
    auto *store = instance();
    if (!store || session.userId < 1)
        return false;
    return store->update({{key(u"signIn"), true},
                          {key(u"userId"), QVariant::fromValue<qlonglong>(session.userId)},
                          {key(u"userRole"), session.role},
                          {key(u"userFirstName"), session.firstName},
                          {key(u"userLastName"), session.lastName},
                          {key(u"userEmail"), session.email}},
                         sessionKeys());
}

bool PrefUtils::endSession()
{
    auto *store = instance();
    QStringList removals;
    for (const QStringView name : {u"userId", u"teamId", u"userRole", u"userFirstName", u"userLastName",
                                   u"userEmail", u"signIn"}) {
        removals.append(key(name));
    }
    removals << userPhotoKey << unreadChatsKey;
    return store && store->update({}, removals);
}

std::optional<QString> PrefUtils::getStringValue(const QString &name) { return readString(instance(), name); }
bool PrefUtils::setStringValue(const QString &name, const QString &value) { return write(name, value); }
bool PrefUtils::removeKey(const QString &name) { return erase(name); }
std::optional<QString> PrefUtils::getString(const QString &name) { return readString(freshStore(), name); }

void PrefUtilsInstanceCompat::init()
{
    PrefUtils::getIsSignIn();
}

QString PrefUtilsInstanceCompat::getUserRole()
{
    return readString(PrefUtils::heldStore(), key(u"userRole")).value_or(QString());
}

QString PrefUtilsInstanceCompat::getUserFirstName()
{
    return readString(PrefUtils::heldStore(), key(u"userFirstName")).value_or(QString());
}

QString PrefUtilsInstanceCompat::getUserLastName()
{
    return readString(PrefUtils::heldStore(), key(u"userLastName")).value_or(QString());
}

QString PrefUtilsInstanceCompat::getUserEmail()
{
    return readString(PrefUtils::heldStore(), key(u"userEmail")).value_or(QString());
}

QString PrefUtilsInstanceCompat::getThemeData()
{
    return readString(PrefUtils::heldStore(), themeDataKey).value_or(QStringLiteral("primary"));
}
