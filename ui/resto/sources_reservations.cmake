# The table bookings: their list, their detail with its deposits and refunds,
# their form, and the amount dialog and seat drawing they use.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_montant.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_montant.h
  ${CMAKE_CURRENT_LIST_DIR}/icone_siege.cpp ${CMAKE_CURRENT_LIST_DIR}/icone_siege.h
  ${CMAKE_CURRENT_LIST_DIR}/reservation_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/reservation_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/reservation_table_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/reservation_table_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/reservations_page.cpp ${CMAKE_CURRENT_LIST_DIR}/reservations_page.h)
