# The look of the shell and its interface kit: theme, typography, size scaling, the image
# table with its bundled images, the kit controls, their validators and the English texts.
velmoranda_app_module(NAME ui
  SOURCES
    assets/assets.qrc
    core/theme/app_fonts.cpp core/theme/app_fonts.h
    core/theme/app_typography.cpp core/theme/app_typography.h
    core/theme/text_style.cpp core/theme/text_style.h
    core/utils/image_constant.cpp core/utils/image_constant.h
    core/utils/size_utils.cpp core/utils/size_utils.h
    core/utils/validation_functions.cpp core/utils/validation_functions.h
    data/models/selectionPopupModel/selection_popup_model.h
    localization/app_localization.cpp localization/app_localization.h
    localization/en_us/en_us_translations.cpp localization/en_us/en_us_translations.h
    theme/app_decoration.cpp theme/app_decoration.h
    theme/theme_helper.cpp theme/theme_helper.h
    theme/view_all_row.cpp
    widgets/app_bar/appbar_leading_image.cpp widgets/app_bar/appbar_leading_image.h
    widgets/app_bar/appbar_title.cpp widgets/app_bar/appbar_title.h
    widgets/app_bar/custom_app_bar.cpp widgets/app_bar/custom_app_bar.h
    widgets/base_button.cpp widgets/base_button.h
    widgets/custom_bottom_bar.cpp widgets/custom_bottom_bar.h
    widgets/custom_drop_down.cpp widgets/custom_drop_down.h
    widgets/custom_elevated_button.cpp widgets/custom_elevated_button.h
    widgets/custom_icon_button.cpp widgets/custom_icon_button.h
    widgets/custom_image_view.cpp widgets/custom_image_view.h
    widgets/custom_outlined_button.cpp widgets/custom_outlined_button.h
    widgets/custom_search_view.cpp widgets/custom_search_view.h
    widgets/custom_text_form_field.cpp widgets/custom_text_form_field.h
    widgets/flow_layout.cpp widgets/flow_layout.h
    widgets/glyph_view.h
    widgets/input_decorator.cpp widgets/input_decorator.h
    widgets/kit_assets.cpp widgets/kit_assets.h
    widgets/kit_layout.cpp widgets/kit_layout.h
    widgets/kit_text.cpp widgets/kit_text.h
    widgets/page_title_bar.cpp widgets/page_title_bar.h
    widgets/placeholder_page.cpp widgets/placeholder_page.h
    widgets/plain_label.cpp widgets/plain_label.h
    widgets/sign_in_prompt.cpp widgets/sign_in_prompt.h
    widgets/support_button.cpp widgets/support_button.h
    widgets/unit_glyph.cpp widgets/unit_glyph.h
  DEPENDS app_core velmoranda_toolkit
  QT Widgets Svg Network)
