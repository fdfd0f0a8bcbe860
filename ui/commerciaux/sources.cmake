# The quotes and invoices: their lists, one document's page and its printout.
target_link_libraries(ui PUBLIC commerciaux)
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/affichage_document.cpp ${CMAKE_CURRENT_LIST_DIR}/affichage_document.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_paiement.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_paiement.h
  ${CMAKE_CURRENT_LIST_DIR}/construire_document.cpp ${CMAKE_CURRENT_LIST_DIR}/construire_document.h
  ${CMAKE_CURRENT_LIST_DIR}/document_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/document_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/documents_de.cpp ${CMAKE_CURRENT_LIST_DIR}/documents_de.h
  ${CMAKE_CURRENT_LIST_DIR}/documents_page.cpp ${CMAKE_CURRENT_LIST_DIR}/documents_page.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_documents.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_documents.h
  ${CMAKE_CURRENT_LIST_DIR}/menu_document_commercial.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_commerciaux.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_commerciaux.h)
