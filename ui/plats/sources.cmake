# The dish and menu compositions: the two lists and the composition editor.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/composition_page.cpp ${CMAKE_CURRENT_LIST_DIR}/composition_page.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_plats.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_plats.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_type.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_type.h
  ${CMAKE_CURRENT_LIST_DIR}/plats_de.cpp ${CMAKE_CURRENT_LIST_DIR}/plats_de.h
  ${CMAKE_CURRENT_LIST_DIR}/plats_menus_page.cpp ${CMAKE_CURRENT_LIST_DIR}/plats_menus_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_plats.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_plats.h)
