# The entry form of a new quote or invoice with its line dialog, and the
# reminders of unpaid items: the sheet, the tab and the history of a document.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/date_rappel.cpp ${CMAKE_CURRENT_LIST_DIR}/date_rappel.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_ligne.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_ligne.h
  ${CMAKE_CURRENT_LIST_DIR}/document_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/document_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/feuille_rappel.cpp ${CMAKE_CURRENT_LIST_DIR}/feuille_rappel.h
  ${CMAKE_CURRENT_LIST_DIR}/historique_rappels.cpp ${CMAKE_CURRENT_LIST_DIR}/historique_rappels.h
  ${CMAKE_CURRENT_LIST_DIR}/relances_view.cpp ${CMAKE_CURRENT_LIST_DIR}/relances_view.h)
target_link_libraries(ui PUBLIC commerciaux)
