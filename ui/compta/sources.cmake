# The accounting pages: the entry page with the monthly posting request, the
# role accounts and the manual entry form.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/compta_de.cpp ${CMAKE_CURRENT_LIST_DIR}/compta_de.h
  ${CMAKE_CURRENT_LIST_DIR}/comptabilite_page.cpp ${CMAKE_CURRENT_LIST_DIR}/comptabilite_page.h
  ${CMAKE_CURRENT_LIST_DIR}/comptes_utilises_page.cpp ${CMAKE_CURRENT_LIST_DIR}/comptes_utilises_page.h
  ${CMAKE_CURRENT_LIST_DIR}/ecriture_manuelle_page.cpp ${CMAKE_CURRENT_LIST_DIR}/ecriture_manuelle_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_compta.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_compta.h)
target_link_libraries(ui PUBLIC compta)
