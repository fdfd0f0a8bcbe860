# The import of families and categories from the server's common list, and
# the page it lets the families page open.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_commun_page.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue_commun_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_catalogue_commun.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_catalogue_commun.h)
