#pragma once

#include <QList>
#include <QStringView>

// The images of the interface kit: one asset path per image, the image folder followed by
// "/" and the file name. Paths ending in ".svg" are vector images. The kit image view
// finds them among the application's resources.
class ImageConstant
{
public:
    static constexpr QStringView imagePath = u"assets/images";

    static constexpr QStringView imgarrowDown = u"assets/images/down_arrow_icon.svg";
    static constexpr QStringView imgBadminton1 = u"assets/images/img_badminton_1.svg";
    static constexpr QStringView imgBall1 = u"assets/images/img_ball_1.svg";
    static constexpr QStringView imgBall11 = u"assets/images/img_ball_1_1.svg";
    static constexpr QStringView imgBall1LightGreen400 = u"assets/images/img_ball_1_light_green_400.svg";
    static constexpr QStringView imgBasketBall = u"assets/images/basketball_icon.svg";
    static constexpr QStringView imgBasketball1 = u"assets/images/img_basketball_1.svg";
    static constexpr QStringView imgBasketBall1Onerrorcontainer = u"assets/images/img_basket_ball_1_onerrorcontainer.svg";
    static constexpr QStringView imgBeachball1 = u"assets/images/img_beachball_1.svg";
    static constexpr QStringView imgBiathlonist1 = u"assets/images/img_biathlonist_1.svg";
    static constexpr QStringView imgCameraIcon = u"assets/images/camera_icon.svg";
    static constexpr QStringView imgCash = u"assets/images/cash_icon.svg";
    static constexpr QStringView imgChangingRoomIcon = u"assets/images/changing_room_icon.svg";
    static constexpr QStringView imgChicModernLux = u"assets/images/img_chic_modern_lux.png";
    static constexpr QStringView imgCricket1 = u"assets/images/img_cricket_1.svg";
    static constexpr QStringView imgEdit1 = u"assets/images/img_edit_1.svg";
    static constexpr QStringView imgEllipse1521 = u"assets/images/img_ellipse_152_1.png";
    static constexpr QStringView imgEllipse1522 = u"assets/images/img_ellipse_152_2.png";
    static constexpr QStringView imgEllipse1523 = u"assets/images/img_ellipse_152_3.png";
    static constexpr QStringView imgEllipse1524 = u"assets/images/img_ellipse_152_4.png";
    static constexpr QStringView imgEllipse15240x40 = u"assets/images/img_ellipse_152_40x40.png";
    static constexpr QStringView imgEllipse1525 = u"assets/images/img_ellipse_152_5.png";
    static constexpr QStringView imgEllipse225 = u"assets/images/img_ellipse_225.png";
    static constexpr QStringView imgEllipse920 = u"assets/images/img_ellipse_920.png";
    static constexpr QStringView imgEllipse921 = u"assets/images/img_ellipse_921.png";
    static constexpr QStringView imgEllipse9211 = u"assets/images/img_ellipse_921_1.png";
    static constexpr QStringView imgEllipse9212 = u"assets/images/img_ellipse_921_2.png";
    static constexpr QStringView imgEllipse92148x48 = u"assets/images/img_ellipse_921_48x48.png";
    static constexpr QStringView imgFunnyStartsKi = u"assets/images/img_funny_starts_ki.png";
    static constexpr QStringView imgFunnyStartsKi1 = u"assets/images/img_funny_starts_ki_1.png";
    static constexpr QStringView imgFunnyStartsKi150x298 = u"assets/images/img_funny_starts_ki_150x298.png";
    static constexpr QStringView imgFunnyStartsKi2 = u"assets/images/img_funny_starts_ki_2.png";
    static constexpr QStringView imgFunnyStartsKi3 = u"assets/images/img_funny_starts_ki_3.png";
    static constexpr QStringView imgFunnyStartsKi4 = u"assets/images/img_funny_starts_ki_4.png";
    static constexpr QStringView imgFunnyStartsKi5 = u"assets/images/img_funny_starts_ki_5.png";
    static constexpr QStringView imgGolfStick1 = u"assets/images/img_golf_stick_1.svg";
    static constexpr QStringView imgGooglePay = u"assets/images/google_pay_icon.svg";
    static constexpr QStringView imgGroup1171274870 = u"assets/images/img_group_1171274870.svg";
    static constexpr QStringView imgGroup1171274871 = u"assets/images/img_group_1171274871.svg";
    static constexpr QStringView imgGroup1171274939 = u"assets/images/img_group_1171274939.svg";
    static constexpr QStringView imgGroup1171275017 = u"assets/images/img_group_1171275017.svg";
    static constexpr QStringView imgGroup2 = u"assets/images/img_group_2.svg";
    static constexpr QStringView imgGroup9 = u"assets/images/img_group_9.svg";
    static constexpr QStringView imgGun1 = u"assets/images/img_gun_1.svg";
    static constexpr QStringView imgIamge = u"assets/images/img_iamge.png";
    static constexpr QStringView imgIcAdd = u"assets/images/img_ic_add.svg";
    static constexpr QStringView imgIcBooking = u"assets/images/img_ic_booking.svg";
    static constexpr QStringView imgIcCamera = u"assets/images/img_ic_camera.svg";
    static constexpr QStringView imgIcCancel = u"assets/images/img_ic_cancel.svg";
    static constexpr QStringView imgIcChangingRoom = u"assets/images/img_ic_changing_room.svg";
    static constexpr QStringView imgIcDown = u"assets/images/img_ic_down.svg";
    static constexpr QStringView imgIcEye = u"assets/images/img_ic_eye.svg";
    static constexpr QStringView imgIcEyeClose = u"assets/images/eye_close_icon.svg";
    static constexpr QStringView imgIcGroup = u"assets/images/img_ic_group.svg";
    static constexpr QStringView imgIcImage = u"assets/images/img_ic_image.svg";
    static constexpr QStringView imgIcLocation = u"assets/images/img_ic_location.svg";
    static constexpr QStringView imgIcLocationDeepOrange300 = u"assets/images/img_ic_location_deep_orange_300.svg";
    static constexpr QStringView imgIcLocationGray60001 = u"assets/images/img_ic_location_gray_600_01.svg";
    static constexpr QStringView imgIcNext = u"assets/images/img_ic_next.svg";
    static constexpr QStringView imgIcRoom = u"assets/images/img_ic_room.svg";
    static constexpr QStringView imgIcSearch = u"assets/images/img_ic_search.svg";
    static constexpr QStringView imgIcStar = u"assets/images/img_ic_star.svg";
    static constexpr QStringView imgIcStarAmber500 = u"assets/images/img_ic_star_amber_500.svg";
    static constexpr QStringView imgIcStarGray300 = u"assets/images/img_ic_star_gray_300.svg";
    static constexpr QStringView imgIcTickets = u"assets/images/img_ic_tickets.svg";
    static constexpr QStringView imgInProgressSquare = u"assets/images/img_in_progress_square.svg";
    static constexpr QStringView imgKabaddiCourt1 = u"assets/images/img_kabaddi_court_1.svg";
    static constexpr QStringView imgParkingIcon = u"assets/images/parking_icon.svg";
    static constexpr QStringView imgPaypal = u"assets/images/paypal_icon.svg";
    static constexpr QStringView imgRadioButtonSelected = u"assets/images/radio_button_selected.svg";
    static constexpr QStringView imgRadioButtonunSelected = u"assets/images/radio_button_unselected.svg";
    static constexpr QStringView imgRectangle34632791 = u"assets/images/img_rectangle_3463279_1.png";
    static constexpr QStringView imgRectangle3463279126x260 = u"assets/images/img_rectangle_3463279_126x260.png";
    static constexpr QStringView imgRectangle3463279181x388 = u"assets/images/img_rectangle_3463279_181x388.png";
    static constexpr QStringView imgRectangle34632792 = u"assets/images/img_rectangle_3463279_2.png";
    static constexpr QStringView imgRectangle3463281 = u"assets/images/img_rectangle_3463281.png";
    static constexpr QStringView imgRectangle34632811 = u"assets/images/img_rectangle_3463281_1.png";
    static constexpr QStringView imgRectangle3463281107x110 = u"assets/images/img_rectangle_3463281_107x110.png";
    static constexpr QStringView imgRectangle34632812 = u"assets/images/img_rectangle_3463281_2.png";
    static constexpr QStringView imgRectangle346328190x90 = u"assets/images/img_rectangle_3463281_90x90.png";
    static constexpr QStringView imgRectangle395 = u"assets/images/img_rectangle_395.png";
    static constexpr QStringView imgRectangle3951 = u"assets/images/img_rectangle_395_1.png";
    static constexpr QStringView imgRectangle3952 = u"assets/images/img_rectangle_395_2.png";
    static constexpr QStringView imgRectangle3953 = u"assets/images/img_rectangle_395_3.png";
    static constexpr QStringView imgRectangle3955 = u"assets/images/img_rectangle_395_5.png";
    static constexpr QStringView imgRectangle3956 = u"assets/images/img_rectangle_395_6.png";
    static constexpr QStringView imgRectangle3957 = u"assets/images/img_rectangle_395_7.png";
    static constexpr QStringView imgRectangle3958 = u"assets/images/img_rectangle_395_8.png";
    static constexpr QStringView imgRectangle39590x90 = u"assets/images/img_rectangle_395_90x90.png";
    static constexpr QStringView imgRectangle40185 = u"assets/images/img_rectangle_40185.png";
    static constexpr QStringView imgRectangle40189 = u"assets/images/img_rectangle_40189.png";
    static constexpr QStringView imgRectangle40190 = u"assets/images/img_rectangle_40190.png";
    static constexpr QStringView imgRectangle40191 = u"assets/images/img_rectangle_40191.png";
    static constexpr QStringView imgRectangle40192 = u"assets/images/img_rectangle_40192.png";
    static constexpr QStringView imgShuttlecock1 = u"assets/images/img_shuttlecock_1.svg";
    static constexpr QStringView imgShuttlecock1Onerrorcontainer = u"assets/images/img_shuttlecock_1_onerrorcontainer.svg";
    static constexpr QStringView imgSoccer1 = u"assets/images/img_soccer_1.svg";
    static constexpr QStringView imgSoccer11 = u"assets/images/img_soccer_1_1.svg";
    static constexpr QStringView imgTarget1 = u"assets/images/img_target_1.svg";
    static constexpr QStringView imgTennisBall1 = u"assets/images/img_tennis_ball_1.svg";
    static constexpr QStringView imgTennisBall1Onerrorcontainer = u"assets/images/img_tennis_ball_1_onerrorcontainer.svg";
    static constexpr QStringView imgVector = u"assets/images/img_vector.svg";
    static constexpr QStringView imgVectorPrimary = u"assets/images/img_vector_primary.svg";
    static constexpr QStringView imgVectorPrimarycontainer = u"assets/images/img_vector_primarycontainer.svg";
    static constexpr QStringView imgVolleyBall1 = u"assets/images/img_volley_ball_1.svg";
    static constexpr QStringView imgWaaitingRoomIcon = u"assets/images/room_icon.svg";

    // Every entry of the table, in the order above.
    static QList<QStringView> entries();
};
