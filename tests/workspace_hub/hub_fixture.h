#pragma once

#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"

#include <QCborMap>
#include <QSize>
#include <QTest>
#include <QString>
#include <QWidget>

#include <memory>

#include <qcoro/qcorotask.h>

namespace toolkit {
class Navigator;
}

namespace hub_testing {

inline const QString getUser = QStringLiteral("/api/get_user.php");
inline const QString myStatus = QStringLiteral("/api/staff_access/my_status.php");
inline const QString activate = QStringLiteral("/api/staff_access/activate.php");
inline const QString clubProfile = QStringLiteral("/api/get_club_profile.php");
inline const QString trainerProfile = QStringLiteral("/api/get_trainer_profile.php");
inline const QString teamByCoach = QStringLiteral("/api/get_team_by_coach.php");
inline const QString esportsStatus = QStringLiteral("/api/esports/directions/status.php");
inline const QString esportsActivate = QStringLiteral("/api/esports/directions/activate.php");
inline const QString parentChildren = QStringLiteral("/api/get_parent_children.php");
inline const QString redeemInvite = QStringLiteral("/api/redeem_parent_invite.php");

// Fresh preferences, a scripted server the client points at, and the test clock.
struct HubFixture
{
    HubFixture();

    // Stores a signed-in user as a sign-in would.
    void signIn(qint64 userId, const QString &role, const QString &firstName = QStringLiteral("Анна"),
                const QString &lastName = QStringLiteral("Петрова"));
    // A reply JSON object from compact JSON text.
    static testing::ScriptedReply json(const QByteArray &text, int status = 200);
    // Shows the application's `route` as the only route, in a window of `size`, without
    // page animations.
    void showRoute(const QString &route, QSize size);

    testing::TemporaryPreferences prefs;
    testing::TemporaryEndpoints endpoints;
    testing::ScriptedHttpServer server;
    testing::ManualClock clock;
    toolkit::Navigator *navigator = nullptr; // owned by the window
    std::unique_ptr<QWidget> window;
};

// Runs a coroutine without a result to its end.
void finish(QCoro::Task<> &&task);

} // namespace hub_testing

// The current row's value of a `_data()` column, usable inside an expression.
#define HUB_FETCH(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))
