# The application update page and the proposal of an available version.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mise_a_jour_app_page.cpp ${CMAKE_CURRENT_LIST_DIR}/mise_a_jour_app_page.h)
