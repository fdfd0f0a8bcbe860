# The product labels: the labels page with its product rows, the model
# editor and the PDF preview.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/apercu_etiquettes_page.cpp ${CMAKE_CURRENT_LIST_DIR}/apercu_etiquettes_page.h
  ${CMAKE_CURRENT_LIST_DIR}/echec_etiquettes.cpp ${CMAKE_CURRENT_LIST_DIR}/echec_etiquettes.h
  ${CMAKE_CURRENT_LIST_DIR}/etiquettes_page.cpp ${CMAKE_CURRENT_LIST_DIR}/etiquettes_page.h
  ${CMAKE_CURRENT_LIST_DIR}/ligne_produit_etiquette.cpp ${CMAKE_CURRENT_LIST_DIR}/ligne_produit_etiquette.h
  ${CMAKE_CURRENT_LIST_DIR}/modele_etiquette_page.cpp ${CMAKE_CURRENT_LIST_DIR}/modele_etiquette_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_etiquettes.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_etiquettes.h)
# The label pages stand on the label models and their PDF.
target_link_libraries(ui PUBLIC etiquettes)
