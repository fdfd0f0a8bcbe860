# The payment page of a till basket or a restaurant order.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/paiement_page.cpp ${CMAKE_CURRENT_LIST_DIR}/paiement_page.h)
