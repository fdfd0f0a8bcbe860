# The quotes and invoices: lists, one document's page and its printout.
target_sources(tests_ui PRIVATE
  commerciaux/document_detail_page_test.cpp
  commerciaux/documents_page_test.cpp
  commerciaux/ecran_documents.cpp commerciaux/ecran_documents.h
  commerciaux/impression_document_test.cpp)
