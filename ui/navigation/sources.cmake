target_sources(ui PRIVATE
  navigation/cadre_navigation.cpp navigation/cadre_navigation.h
  navigation/extensions_bureau.cpp navigation/extensions_bureau.h
  navigation/icones_menu.cpp navigation/icones_menu.h
  navigation/ligne_menu.cpp navigation/ligne_menu.h
  navigation/menu_lateral.cpp navigation/menu_lateral.h
  navigation/pages_menu.h
  navigation/rubriques_menu.cpp navigation/rubriques_menu.h
  navigation/rubriques_inscrites.cpp)
