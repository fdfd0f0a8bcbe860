# The application update page and the proposal of an available version.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mise_a_jour_app_page.cpp ${CMAKE_CURRENT_LIST_DIR}/mise_a_jour_app_page.h)
# What every online screen shares: the loading frame, the chip's look and
# colours, the messages and the reason and quantity dialogs.
include(${CMAKE_CURRENT_LIST_DIR}/sources_en_ligne.cmake)
