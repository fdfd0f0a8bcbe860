# The import of families and categories from the server's common list.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_commun_page.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue_commun_page.h)
