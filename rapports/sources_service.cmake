# The reports service: the server first, then this device's computation or
# the stored copy; the catalogue of the reports the application knows.
target_sources(rapports PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_rapports.h
  ${CMAKE_CURRENT_LIST_DIR}/rapports_service.cpp ${CMAKE_CURRENT_LIST_DIR}/rapports_service.h
  ${CMAKE_CURRENT_LIST_DIR}/traces_rapports.cpp ${CMAKE_CURRENT_LIST_DIR}/traces_rapports.h)
target_link_libraries(rapports PUBLIC core)
