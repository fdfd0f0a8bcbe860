# The customer list and form.
target_sources(tests_ui PRIVATE
  clients/client_form_page_test.cpp
  clients/clients_page_test.cpp)
