# The groups of rights: their list and their form.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/groupe_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/groupe_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/groupes_page.cpp ${CMAKE_CURRENT_LIST_DIR}/groupes_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_groupes.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_groupes.h)
