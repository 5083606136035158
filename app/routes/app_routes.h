#pragma once

#include "toolkit/route_page.h"

#include <QList>

// The application's named routes, in the order the navigator searches them.
class AppRoutes
{
public:
    static constexpr const char *loginScreen = "/login_screen";
    static constexpr const char *splashScreen = "/splash_screen";
    static constexpr const char *signUpScreen = "/sign_up_screen";
    static constexpr const char *forgotPasswordScreen = "/forgot_password_screen";
    static constexpr const char *verificationScreen = "/verification_screen";
    static constexpr const char *resetPasswordScreen = "/reset_password_screen";
    static constexpr const char *passwordChangedPopupScreen = "/password_changed_popup_screen";
    static constexpr const char *homeContainerScreen = "/home_container_screen";
    static constexpr const char *notificationScreen = "/notification_screen";
    static constexpr const char *searchScreen = "/search_screen";
    static constexpr const char *filterScreen = "/filter_screen";
    static constexpr const char *categoriesScreen = "/categories_screen";
    static constexpr const char *footBallScreen = "/foot_ball_screen";
    static constexpr const char *popularGroundScreen = "/popular_ground_screen";
    static constexpr const char *nearbyYouScreen = "/nearby_you_screen";
    static constexpr const char *detailScreen = "/detail_screen";
    static constexpr const char *reviewScreen = "/review_screen";
    static constexpr const char *writeAReviewScreen = "/write_a_review_screen";
    static constexpr const char *selectDateTimeScreen = "/select_date_time_screen";
    static constexpr const char *bookingDetailsOneScreen = "/booking_details_one_screen";
    static constexpr const char *paymentScreen = "/payment_screen";
    static constexpr const char *addNewCardScreen = "/add_new_card_screen";
    static constexpr const char *orderPlacedScreen = "/order_placed_screen";
    static constexpr const char *myBookingUpcomingTabContainerScreen = "/my_booking_upcoming_tab_container_screen";
    static constexpr const char *bookingDetailsScreen = "/booking_details_screen";
    static constexpr const char *reasonToCancelPopupScreen = "/reason_to_cancel_popup_screen";
    static constexpr const char *confirmDeletePopupScreen = "/confirm_delete_popup_screen";
    static constexpr const char *eventsDetailScreen = "/events_detail_screen";
    static constexpr const char *eventsDetailTwoScreen = "/events_detail_two_screen";
    static constexpr const char *historyDetailScreen = "/history_detail_screen";
    static constexpr const char *historyComplateDetailScreen = "/history_complate_detail_screen";
    static constexpr const char *profileScreen = "/profile_screen";
    static constexpr const char *addPlayerScreen = "/addPlayerScreen";
    static constexpr const char *workspaceHubScreen = "/workspace_hub_screen";
    static constexpr const char *myProfileScreen = "/my_profile_screen";
    static constexpr const char *editProfileScreen = "/edit_profile_screen";
    static constexpr const char *settingsScreen = "/settings_screen";
    static constexpr const char *privacyPolicyScreen = "/privacy_policy_screen";
    static constexpr const char *helpScreen = "/help_screen";
    static constexpr const char *aboutUsScreen = "/about_us_screen";
    static constexpr const char *rateUsExperirnceScreen = "/rate_us_experirnce_screen";
    static constexpr const char *myGroundsScreen = "/my_grounds_screen";
    static constexpr const char *addGroundScreen = "/add_ground_screen";
    static constexpr const char *groundCategoryScreen = "/ground_category_screen";
    static constexpr const char *addPhotosScreen = "/add_photos_screen";
    static constexpr const char *successPopupScreen = "/success_popup_screen";
    static constexpr const char *appNavigationScreen = "/app_navigation_screen";
    static constexpr const char *initialRoute = "/initialRoute";
    static constexpr const char *myTeamScreen = "/myTeamScreen";
    static constexpr const char *myProgramsScreen = "/myProgramsScreen";
    static constexpr const char *createTeamScreen = "/createTeamScreen";
    static constexpr const char *playerProfileScreen = "/player_profile_screen";
    static constexpr const char *editPlayerScreen = "/edit_player_screen";
    static constexpr const char *myBookingsScreen = "/myBookingsScreen";
    static constexpr const char *bookingsForMyVenuesScreen = "/bookings_for_my_venues_screen";
    static constexpr const char *mySchoolsScreen = "/mySchoolsScreen";
    static constexpr const char *teamDescriptionScreen = "/teamDescriptionScreen";
    static constexpr const char *teamMatchesScreen = "/teamMatchesScreen";
    static constexpr const char *teamManagementScreen = "/teamManagementScreen";
    static constexpr const char *teamTicketsScreen = "/teamTicketsScreen";
    static constexpr const char *clubDashboardScreen = "/clubDashboardScreen";
    static constexpr const char *playerSelfAssessment = "/player-self-assessment";
    static constexpr const char *teamRatingScreen = "/team-rating-screen";
    static constexpr const char *playerChallengesScreen = "/player-challenges-screen";
    static constexpr const char *playerBattlesScreen = "/player-battles-screen";
    static constexpr const char *playerQuizzesScreen = "/player-quizzes-screen";
    static constexpr const char *playerMatchGamesScreen = "/player-match-games-screen";
    static constexpr const char *playerHighlightsScreen = "/player-highlights-screen";
    static constexpr const char *createQuizScreen = "/create-quiz-screen";
    static constexpr const char *teamChallengesScreen = "/team-challenges-screen";
    static constexpr const char *teamQuizzesScreen = "/team-quizzes-screen";
    static constexpr const char *quizDetailScreen = "/quiz-detail-screen";
    static constexpr const char *playerMatchesScreen = "/player_matches_screen";
    static constexpr const char *clubWorkspace = "/club-workspace";

    // Built on first use; never changes.
    static const QList<toolkit::RoutePage> &pages();
};
