# The order screen of a table or a take-away order.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/commande_resto_page.cpp ${CMAKE_CURRENT_LIST_DIR}/commande_resto_page.h)
