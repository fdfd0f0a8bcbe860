# The restaurant service the restaurant pages reach through the session.
target_link_libraries(ui PUBLIC resto)
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/resto_de.cpp ${CMAKE_CURRENT_LIST_DIR}/resto_de.h)
# The customer orders and the decisions on them.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/commandes_clients_page.cpp ${CMAKE_CURRENT_LIST_DIR}/commandes_clients_page.h)
