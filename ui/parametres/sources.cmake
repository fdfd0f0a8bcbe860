# The company settings page.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/parametres_page.cpp ${CMAKE_CURRENT_LIST_DIR}/parametres_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_parametres.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_parametres.h)
