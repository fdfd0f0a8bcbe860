# The entry form of a new quote or invoice, with its line dialog.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_ligne.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_ligne.h
  ${CMAKE_CURRENT_LIST_DIR}/document_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/document_form_page.h)
target_link_libraries(ui PUBLIC commerciaux)
