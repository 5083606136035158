# The geographic map of the tracker screens: the web map layer (its page, the checked
# conversation with it and the options of the web view it asks the platform for), the map
# dock and the layer strip. The web view itself is a platform facility, so this module does
# not link the browser engine.
velmoranda_app_module(NAME tracker_map
  SOURCES
    presentation/tracker/widgets/tracker_2gis_map_layer.qrc
    presentation/tracker/widgets/tracker_2gis_map_types.h
    presentation/tracker/widgets/tracker_2gis_map_icons.cpp presentation/tracker/widgets/tracker_2gis_map_icons_p.h
    presentation/tracker/widgets/tracker_2gis_map_page.cpp presentation/tracker/widgets/tracker_2gis_map_page.h
    presentation/tracker/widgets/tracker_2gis_map_web_host.cpp presentation/tracker/widgets/tracker_2gis_map_web_host.h
    presentation/tracker/widgets/tracker_2gis_map_layer.cpp presentation/tracker/widgets/tracker_2gis_map_layer.h
    presentation/tracker/widgets/tracker_2gis_map_dock.cpp presentation/tracker/widgets/tracker_2gis_map_dock.h
    presentation/tracker/widgets/tracker_2gis_map_layer_strip.cpp presentation/tracker/widgets/tracker_2gis_map_layer_strip.h
  DEPENDS app_tracker_models app_ui app_core
  QT Widgets)
