# The product families page and its name dialog.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_famille.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_famille.h
  ${CMAKE_CURRENT_LIST_DIR}/familles_page.cpp ${CMAKE_CURRENT_LIST_DIR}/familles_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_familles.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_familles.h)
