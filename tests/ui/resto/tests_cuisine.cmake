# The restaurant's kitchen ticket: its text, its PDF for each width, its share.
target_sources(tests_ui PRIVATE
  resto/bon_cuisine_pdf_test.cpp)

# The customer orders page and its decisions.
target_sources(tests_ui PRIVATE
  resto/commandes_clients_page_test.cpp)
