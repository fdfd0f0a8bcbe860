# The reports menu and the row that opens a report from any screen.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ligne_rapport.cpp ${CMAKE_CURRENT_LIST_DIR}/ligne_rapport.h
  ${CMAKE_CURRENT_LIST_DIR}/rapports_menu_page.cpp ${CMAKE_CURRENT_LIST_DIR}/rapports_menu_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_rapports.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_rapports.h)
target_link_libraries(ui PUBLIC rapports)
