# The table bookings' list, detail with its deposits and refunds, and form.
target_sources(tests_ui PRIVATE
  resto/ecran_reservations.cpp resto/ecran_reservations.h
  resto/reservation_detail_page_test.cpp
  resto/reservation_table_form_page_test.cpp
  resto/reservations_page_test.cpp)
