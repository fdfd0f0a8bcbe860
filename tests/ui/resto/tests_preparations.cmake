# The preparation pages: the list, a batch's detail and the form.
target_sources(tests_ui PRIVATE
  resto/ecran_preparations.cpp resto/ecran_preparations.h
  resto/preparation_detail_page_test.cpp
  resto/preparation_form_page_test.cpp
  resto/preparations_page_test.cpp)
