# The customer list and the customer form.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/client_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/client_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/clients_page.cpp ${CMAKE_CURRENT_LIST_DIR}/clients_page.h)
