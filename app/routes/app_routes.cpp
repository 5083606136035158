#include "routes/app_routes.h"

#include "presentation/app_navigation_screen/app_navigation_screen.h"
#include "presentation/app_navigation_screen/binding/app_navigation_binding.h"
#include "presentation/club_workspace/club_workspace_screen.h"
#include "presentation/home_container_screen/binding/home_container_binding.h"
#include "presentation/home_container_screen/home_container_screen.h"
#include "presentation/login_screen/binding/login_binding.h"
#include "presentation/login_screen/login_screen.h"
#include "presentation/my_schools_screen/my_schools_screen.h"
#include "presentation/profile_screen/binding/profile_binding.h"
#include "presentation/my_programs_screen/my_programs_screen.h"
#include "presentation/profile_screen/profile_screen.h"
#include "presentation/settings_screen/binding/settings_binding.h"
#include "presentation/settings_screen/settings_screen.h"
#include "presentation/sign_up_screen/binding/sign_up_binding.h"
#include "presentation/sign_up_screen/sign_up_screen.h"
#include "presentation/splash_screen/binding/splash_binding.h"
#include "presentation/splash_screen/splash_screen.h"
#include "presentation/workspace_hub/workspace_hub_screen.h"
#include "widgets/placeholder_page.h"
#include "routes/route_error_page.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

using Builder = std::function<QWidget *(const QVariant &)>;

// A screen whose feature has not been built yet.
Builder placeholder(QString screenName, QString routeName)
{
    return [screenName, routeName](const QVariant &arguments) {
        return new PlaceholderPage(screenName, routeName, arguments);
    };
}

// The binding of a screen that is still a placeholder: named in the table, it registers
// nothing until its screen and controller exist.
toolkit::RouteBinding pendingBinding(QString name)
{
    return toolkit::RouteBinding{std::move(name), {}};
}

QVariantMap argumentMap(const QVariant &arguments)
{
    if (arguments.typeId() == QMetaType::QVariantMap)
        return arguments.toMap();
    if (arguments.typeId() == QMetaType::QVariantHash) {
        QVariantMap copy;
        const QVariantHash hash = arguments.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            copy.insert(it.key(), it.value());
        return copy;
    }
    return {};
}

// "/addPlayerScreen": the team id and name from the arguments, or an error page.
QWidget *buildAddPlayerScreen(const QVariant &arguments)
{
    const QVariantMap map = argumentMap(arguments);
    const QString idText = map.contains(u"teamId"_s) ? map.value(u"teamId"_s).toString() : u"0"_s;
    bool parsed = false;
    qint64 teamId = idText.toLongLong(&parsed);
    if (!parsed)
        teamId = 0;
    const QString teamName = map.value(u"teamName"_s).toString();
    if (teamId <= 0)
        return new RouteErrorPage(u"Ошибка"_s, u"Не передан teamId для AddPlayerScreen"_s);
    return new PlaceholderPage(u"AddPlayerScreen"_s, u"/addPlayerScreen"_s,
                               QVariantMap{{u"teamId"_s, teamId}, {u"teamName"_s, teamName}});
}

// "/player_profile_screen": the arguments as the player record (an empty map otherwise).
QWidget *buildPlayerProfileScreen(const QVariant &arguments)
{
    return new PlaceholderPage(u"ZadPlayerProfileScreen"_s, u"/player_profile_screen"_s, argumentMap(arguments));
}

} // namespace

const QList<toolkit::RoutePage> &AppRoutes::pages()
{
    static const QList<toolkit::RoutePage> table{
        {u"/login_screen"_s, [](const QVariant &) -> QWidget * { return new LoginScreen(); }, {LoginBinding::routeBinding()}, toolkit::PageTransition::RightToLeft},  // 1
        {u"/splash_screen"_s, [](const QVariant &) { return new SplashScreen; }, {SplashBinding::routeBinding()}, toolkit::PageTransition::RightToLeft},  // 2
        {u"/sign_up_screen"_s, [](const QVariant &) -> QWidget * { return new SignUpScreen(); }, {SignUpBinding::routeBinding()}, toolkit::PageTransition::RightToLeft},  // 3
        {u"/forgot_password_screen"_s, placeholder(u"ForgotPasswordScreen"_s, u"/forgot_password_screen"_s), {pendingBinding(u"ForgotPasswordBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 4
        {u"/verification_screen"_s, placeholder(u"VerificationScreen"_s, u"/verification_screen"_s), {pendingBinding(u"VerificationBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 5
        {u"/reset_password_screen"_s, placeholder(u"ResetPasswordScreen"_s, u"/reset_password_screen"_s), {pendingBinding(u"ResetPasswordBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 6
        {u"/password_changed_popup_screen"_s, placeholder(u"PasswordChangedPopupScreen"_s, u"/password_changed_popup_screen"_s), {pendingBinding(u"PasswordChangedPopupBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 7
        {u"/home_container_screen"_s, [](const QVariant &arguments) -> QWidget * { return new HomeContainerScreen(arguments); }, {HomeContainerBinding::routeBinding()}, toolkit::PageTransition::RightToLeft},  // 8
        {u"/notification_screen"_s, placeholder(u"NotificationScreen"_s, u"/notification_screen"_s), {pendingBinding(u"NotificationBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 9
        {u"/search_screen"_s, placeholder(u"SearchScreen"_s, u"/search_screen"_s), {pendingBinding(u"SearchBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 10
        {u"/filter_screen"_s, placeholder(u"FilterScreen"_s, u"/filter_screen"_s), {pendingBinding(u"FilterBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 11
        {u"/categories_screen"_s, placeholder(u"CategoriesScreen"_s, u"/categories_screen"_s), {pendingBinding(u"CategoriesBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 12
        {u"/foot_ball_screen"_s, placeholder(u"FootBallScreen"_s, u"/foot_ball_screen"_s), {pendingBinding(u"FootBallBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 13
        {u"/popular_ground_screen"_s, placeholder(u"PopularGroundScreen"_s, u"/popular_ground_screen"_s), {pendingBinding(u"PopularGroundBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 14
        {u"/nearby_you_screen"_s, placeholder(u"NearbyYouScreen"_s, u"/nearby_you_screen"_s), {pendingBinding(u"NearbyYouBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 15
        {u"/detail_screen"_s, placeholder(u"DetailScreen"_s, u"/detail_screen"_s), {pendingBinding(u"DetailBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 16
        {u"/review_screen"_s, placeholder(u"ReviewScreen"_s, u"/review_screen"_s), {pendingBinding(u"ReviewBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 17
        {u"/write_a_review_screen"_s, placeholder(u"WriteAReviewScreen"_s, u"/write_a_review_screen"_s), {pendingBinding(u"WriteAReviewBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 18
        {u"/select_date_time_screen"_s, placeholder(u"SelectDateTimeScreen"_s, u"/select_date_time_screen"_s), {pendingBinding(u"SelectDateTimeBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 19
        {u"/booking_details_one_screen"_s, placeholder(u"BookingDetailsOneScreen"_s, u"/booking_details_one_screen"_s), {pendingBinding(u"BookingDetailsOneBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 20
        {u"/payment_screen"_s, placeholder(u"PaymentScreen"_s, u"/payment_screen"_s), {pendingBinding(u"PaymentBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 21
        {u"/add_new_card_screen"_s, placeholder(u"AddNewCardScreen"_s, u"/add_new_card_screen"_s), {pendingBinding(u"AddNewCardBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 22
        {u"/order_placed_screen"_s, placeholder(u"OrderPlacedScreen"_s, u"/order_placed_screen"_s), {pendingBinding(u"OrderPlacedBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 23
        {u"/my_booking_upcoming_tab_container_screen"_s, placeholder(u"MyBookingUpcomingTabContainerScreen"_s, u"/my_booking_upcoming_tab_container_screen"_s), {pendingBinding(u"MyBookingUpcomingTabContainerBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 24
        {u"/booking_details_screen"_s, placeholder(u"BookingDetailsScreen"_s, u"/booking_details_screen"_s), {pendingBinding(u"BookingDetailsBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 25
        {u"/reason_to_cancel_popup_screen"_s, placeholder(u"ReasonToCancelPopupScreen"_s, u"/reason_to_cancel_popup_screen"_s), {pendingBinding(u"ReasonToCancelPopupBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 26
        {u"/confirm_delete_popup_screen"_s, placeholder(u"ConfirmDeletePopupScreen"_s, u"/confirm_delete_popup_screen"_s), {pendingBinding(u"ConfirmDeletePopupBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 27
        {u"/events_detail_screen"_s, placeholder(u"EventsDetailScreen"_s, u"/events_detail_screen"_s), {pendingBinding(u"EventsDetailBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 28
        {u"/events_detail_two_screen"_s, placeholder(u"EventsDetailTwoScreen"_s, u"/events_detail_two_screen"_s), {pendingBinding(u"EventsDetailTwoBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 29
        {u"/history_detail_screen"_s, placeholder(u"HistoryDetailScreen"_s, u"/history_detail_screen"_s), {pendingBinding(u"HistoryDetailBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 30
        {u"/history_complate_detail_screen"_s, placeholder(u"HistoryComplateDetailScreen"_s, u"/history_complate_detail_screen"_s), {pendingBinding(u"HistoryComplateDetailBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 31
        {u"/profile_screen"_s, [](const QVariant &) -> QWidget * { return new ProfileScreen(); }, {ProfileBinding::routeBinding()}, toolkit::PageTransition::RightToLeft},  // 32
        {u"/addPlayerScreen"_s, buildAddPlayerScreen, {}, toolkit::PageTransition::RightToLeft},  // 33
        {u"/workspace_hub_screen"_s, [](const QVariant &) -> QWidget * { return new WorkspaceHubScreen(); }, {}, toolkit::PageTransition::Fade},  // 34
        {u"/my_profile_screen"_s, placeholder(u"MyProfileScreen"_s, u"/my_profile_screen"_s), {pendingBinding(u"MyProfileBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 35
        {u"/edit_profile_screen"_s, placeholder(u"EditProfileScreen"_s, u"/edit_profile_screen"_s), {pendingBinding(u"EditProfileBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 36
        {u"/settings_screen"_s, [](const QVariant &) { return new SettingsScreen; }, {SettingsBinding::routeBinding()}, toolkit::PageTransition::RightToLeft},  // 37
        {u"/privacy_policy_screen"_s, placeholder(u"PrivacyPolicyScreen"_s, u"/privacy_policy_screen"_s), {pendingBinding(u"PrivacyPolicyBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 38
        {u"/help_screen"_s, placeholder(u"HelpScreen"_s, u"/help_screen"_s), {pendingBinding(u"HelpBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 39
        {u"/about_us_screen"_s, placeholder(u"AboutUsScreen"_s, u"/about_us_screen"_s), {pendingBinding(u"AboutUsBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 40
        {u"/rate_us_experirnce_screen"_s, placeholder(u"RateUsExperirnceScreen"_s, u"/rate_us_experirnce_screen"_s), {pendingBinding(u"RateUsExperirnceBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 41
        {u"/my_grounds_screen"_s, placeholder(u"MyGroundsScreen"_s, u"/my_grounds_screen"_s), {pendingBinding(u"MyGroundsBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 42
        {u"/add_ground_screen"_s, placeholder(u"AddGroundScreen"_s, u"/add_ground_screen"_s), {pendingBinding(u"AddGroundBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 43
        {u"/ground_category_screen"_s, placeholder(u"GroundCategoryScreen"_s, u"/ground_category_screen"_s), {pendingBinding(u"GroundCategoryBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 44
        {u"/add_photos_screen"_s, placeholder(u"AddPhotosScreen"_s, u"/add_photos_screen"_s), {pendingBinding(u"AddPhotosBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 45
        {u"/success_popup_screen"_s, placeholder(u"SuccessPopupScreen"_s, u"/success_popup_screen"_s), {pendingBinding(u"SuccessPopupBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 46
        {u"/app_navigation_screen"_s, [](const QVariant &) { return new AppNavigationScreen; }, {AppNavigationBinding::routeBinding()}, toolkit::PageTransition::RightToLeft},  // 47
        {u"/initialRoute"_s, [](const QVariant &) { return new SplashScreen; }, {SplashBinding::routeBinding()}, toolkit::PageTransition::RightToLeft},  // 48
        {u"/my_grounds_screen"_s, placeholder(u"MyGroundsScreen"_s, u"/my_grounds_screen"_s), {pendingBinding(u"MyGroundsBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 49
        {u"/myTeamScreen"_s, placeholder(u"MyTeamScreen"_s, u"/myTeamScreen"_s), {pendingBinding(u"MyTeamBinding"_s)}, toolkit::PageTransition::RightToLeft},  // 50
        {u"/myProgramsScreen"_s, [](const QVariant &) { return new MyProgramsScreen; }, {}, toolkit::PageTransition::Default},  // 51
        {u"/createTeamScreen"_s, placeholder(u"CreateTeamScreen"_s, u"/createTeamScreen"_s), {}, toolkit::PageTransition::RightToLeft},  // 52
        {u"/player_profile_screen"_s, buildPlayerProfileScreen, {}, toolkit::PageTransition::RightToLeft},  // 53
        {u"/edit_player_screen"_s, placeholder(u"EditPlayerScreen"_s, u"/edit_player_screen"_s), {}, toolkit::PageTransition::Default},  // 54
        {u"/myBookingsScreen"_s, placeholder(u"MyBookingsScreen"_s, u"/myBookingsScreen"_s), {}, toolkit::PageTransition::RightToLeft},  // 55
        {u"/bookings_for_my_venues_screen"_s, placeholder(u"BookingsForMyVenuesScreen"_s, u"/bookings_for_my_venues_screen"_s), {}, toolkit::PageTransition::Default},  // 56
        {u"/mySchoolsScreen"_s, [](const QVariant &) -> QWidget * { return new MySchoolsScreen(); }, {}, toolkit::PageTransition::Default},  // 57
        {u"/teamDescriptionScreen"_s, placeholder(u"TeamDescriptionScreen"_s, u"/teamDescriptionScreen"_s), {}, toolkit::PageTransition::Default},  // 58
        {u"/teamMatchesScreen"_s, placeholder(u"TeamMatchesScreen"_s, u"/teamMatchesScreen"_s), {}, toolkit::PageTransition::Default},  // 59
        {u"/teamManagementScreen"_s, placeholder(u"TeamManagementScreen"_s, u"/teamManagementScreen"_s), {}, toolkit::PageTransition::Default},  // 60
        {u"/teamTicketsScreen"_s, placeholder(u"TeamTicketsScreen"_s, u"/teamTicketsScreen"_s), {}, toolkit::PageTransition::Default},  // 61
        {u"/clubDashboardScreen"_s, [](const QVariant &arguments) -> QWidget * { return new ClubWorkspaceScreen(arguments, u"/clubDashboardScreen"_s); }, {}, toolkit::PageTransition::Default},  // 62
        {u"/player-self-assessment"_s, placeholder(u"PlayerSelfAssessmentScreen"_s, u"/player-self-assessment"_s), {}, toolkit::PageTransition::Default},  // 63
        {u"/team-rating-screen"_s, placeholder(u"TeamRatingScreen"_s, u"/team-rating-screen"_s), {}, toolkit::PageTransition::Default},  // 64
        {u"/player-challenges-screen"_s, placeholder(u"PlayerChallengesScreen"_s, u"/player-challenges-screen"_s), {}, toolkit::PageTransition::Default},  // 65
        {u"/player-battles-screen"_s, placeholder(u"PlayerBattlesScreen"_s, u"/player-battles-screen"_s), {}, toolkit::PageTransition::Default},  // 66
        {u"/player-quizzes-screen"_s, placeholder(u"PlayerQuizzesScreen"_s, u"/player-quizzes-screen"_s), {}, toolkit::PageTransition::Default},  // 67
        {u"/player-match-games-screen"_s, placeholder(u"PlayerMatchGamesScreen"_s, u"/player-match-games-screen"_s), {}, toolkit::PageTransition::Default},  // 68
        {u"/player-highlights-screen"_s, placeholder(u"PlayerHighlightsScreen"_s, u"/player-highlights-screen"_s), {}, toolkit::PageTransition::Default},  // 69
        {u"/create-quiz-screen"_s, placeholder(u"CreateQuizScreen"_s, u"/create-quiz-screen"_s), {}, toolkit::PageTransition::Default},  // 70
        {u"/team-challenges-screen"_s, placeholder(u"TeamChallengesScreen"_s, u"/team-challenges-screen"_s), {}, toolkit::PageTransition::Default},  // 71
        {u"/team-quizzes-screen"_s, placeholder(u"TeamQuizzesScreen"_s, u"/team-quizzes-screen"_s), {}, toolkit::PageTransition::Default},  // 72
        {u"/quiz-detail-screen"_s, placeholder(u"QuizDetailScreen"_s, u"/quiz-detail-screen"_s), {}, toolkit::PageTransition::Default},  // 73
        {u"/player_matches_screen"_s, placeholder(u"PlayerMatchesScreen"_s, u"/player_matches_screen"_s), {}, toolkit::PageTransition::Default},  // 74
        {u"/club-workspace"_s, [](const QVariant &arguments) -> QWidget * { return new ClubWorkspaceScreen(arguments, u"/club-workspace"_s); }, {}, toolkit::PageTransition::Default},  // 75
    };
    return table;
}
