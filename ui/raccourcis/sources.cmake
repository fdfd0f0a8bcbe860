# The workstation's keyboard shortcuts around the whole application.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/raccourcis_bureau.cpp ${CMAKE_CURRENT_LIST_DIR}/raccourcis_bureau.h)
