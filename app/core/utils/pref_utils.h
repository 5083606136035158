#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace platform {
class KeyValueStore;
}

// What a login or a registration stores about the user who signed in.
struct UserSession
{
    qint64 userId = 0;
    QString role;
    QString firstName;
    QString lastName;
    QString email;
};

// The session and settings store over the platform's key-value preferences. All operations
// are class-level; writes report whether the store kept the value.
class PrefUtils
{
public:
    // The constant prefix of the session keys (also the start of the training-graphics keys).
    static constexpr QStringView keyPrefix = u"com.velmoranda.app.";
    static constexpr QStringView defaultClubName = u"Мой клуб";

    static std::optional<qint64> getUserId();
    static bool setUserId(qint64 id);
    static bool getIsSignIn();
    static bool setIsSignIn(bool signedIn);
    static QString getRole();
    static bool setRole(const QString &role);
    static QString getUserFirstName();
    static bool setUserFirstName(const QString &name);
    static QString getUserLastName();
    static bool setUserLastName(const QString &name);
    static QString getUserEmail();
    static bool setUserEmail(const QString &email);
    // The avatar's full address (uploads base + stored file name), or nothing.
    static std::optional<QString> getUserPhoto();
    static bool setUserPhoto(const QString &fileName);
    static std::optional<qint64> getTeamId();
    static bool setTeamId(qint64 id);
    static std::optional<qint64> getUserClubId();
    static bool setUserClubId(qint64 id);
    static QString getUserClubName();
    static bool setUserClubName(const QString &name);
    static std::optional<qint64> getActiveStaffClubId();
    static bool setActiveStaffClubId(qint64 id);
    static bool setActiveStaffClubName(const QString &name);
    static bool setActiveWorkspaceType(const QString &type);
    static bool setActiveWorkspaceScope(std::optional<qint64> clubId, std::optional<qint64> teamId,
                                        std::optional<qint64> staffAccessId = std::nullopt);
    static bool clearActiveWorkspaceScope();
    static std::optional<qint64> getActiveWorkspaceStaffAccessId();
    static bool getAgreedEula();
    static bool setAgreedEula();
    static bool getIsIntro();
    static std::optional<qint64> getUnreadChatsCount();
    static bool setUnreadChatsCount(qint64 count);

    // Removes the session keys before a new session is written; keeps the device-level
    // choices ("agreedEula", "isIntro", "themeData", the unread count) and feature keys.
    static bool clearAll();

    // Replaces the stored session with `session` and sets the signed-in flag, in one write:
    // a failure leaves the previous state whole. Refuses a user id below 1.
    static bool startSession(const UserSession &session);
    // Ends the session on logout: removes the user's id, team, role, names, e-mail and the
    // signed-in flag, and the avatar and unread count with them, in one write. Device-level
    // choices (agreement, theme) and the club and workspace keys stay.
    static bool endSession();

    // Generic operations on keys that features build themselves (no prefix added).
    static std::optional<QString> getStringValue(const QString &key);
    static bool setStringValue(const QString &key, const QString &value);
    static bool removeKey(const QString &key);
    static std::optional<QString> getString(const QString &key);

    // The prefixed form of a session key name.
    static QString prefixed(QStringView name);

    // The store as the platform published it; held for the rest of the run.
    static platform::KeyValueStore *instance();
    // Forgets the held store, so the next use asks the platform again (a test that
    // installed new preferences).
    static void releaseStore();

private:
    friend class PrefUtilsInstanceCompat;
    static platform::KeyValueStore *heldStore();
    static platform::KeyValueStore *freshStore();
};

// Synchronous readers for code that cannot wait; before `init` they answer the defaults.
class PrefUtilsInstanceCompat
{
public:
    static void init();
    static QString getUserRole();
    static QString getUserFirstName();
    static QString getUserLastName();
    static QString getUserEmail();
    static QString getThemeData();
};
