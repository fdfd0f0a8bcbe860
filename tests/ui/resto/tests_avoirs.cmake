# The cancellation reasons' page, the credit notes' pages, and the ways the
# side menu and the till's room reach every restaurant page.
target_sources(tests_ui PRIVATE
  resto/acces_pages_resto_test.cpp
  resto/avoirs_page_test.cpp
  resto/motifs_page_test.cpp)
