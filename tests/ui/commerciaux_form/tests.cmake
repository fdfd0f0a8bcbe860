# The entry form of quotes and invoices, and the reminders of unpaid items.
target_sources(tests_ui PRIVATE
  commerciaux_form/document_form_page_test.cpp
  commerciaux_form/relances_test.cpp)
