# The entry form of quotes and invoices.
target_sources(tests_ui PRIVATE
  commerciaux_form/document_form_page_test.cpp)
