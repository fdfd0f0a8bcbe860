# The customer list, the customer form and the files it passes on.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/client_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/client_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/clients_page.cpp ${CMAKE_CURRENT_LIST_DIR}/clients_page.h
  ${CMAKE_CURRENT_LIST_DIR}/modele_clients.cpp ${CMAKE_CURRENT_LIST_DIR}/modele_clients.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_clients.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_clients.h)
