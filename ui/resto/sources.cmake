# The restaurant service the restaurant pages reach through the session.
target_link_libraries(ui PUBLIC resto)
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/resto_de.cpp ${CMAKE_CURRENT_LIST_DIR}/resto_de.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_resto.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_resto.h)
# The customer orders and the decisions on them.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/commandes_clients_page.cpp ${CMAKE_CURRENT_LIST_DIR}/commandes_clients_page.h)
# The cancellation reasons with their dialog, and the credit notes on paid
# orders with the articles of one.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/articles_avoir_page.cpp ${CMAKE_CURRENT_LIST_DIR}/articles_avoir_page.h
  ${CMAKE_CURRENT_LIST_DIR}/avoirs_page.cpp ${CMAKE_CURRENT_LIST_DIR}/avoirs_page.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_motif.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_motif.h
  ${CMAKE_CURRENT_LIST_DIR}/montant_fin_ligne.cpp ${CMAKE_CURRENT_LIST_DIR}/montant_fin_ligne.h
  ${CMAKE_CURRENT_LIST_DIR}/motifs_page.cpp ${CMAKE_CURRENT_LIST_DIR}/motifs_page.h)
