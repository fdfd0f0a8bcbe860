target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/poste_page.cpp ${CMAKE_CURRENT_LIST_DIR}/poste_page.h)
target_link_libraries(ui PUBLIC poste)
