# The loyalty screens: the programme's settings and reward tiers, and a
# client's loyalty block with the loyalty card.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/affichage_palier.cpp ${CMAKE_CURRENT_LIST_DIR}/affichage_palier.h
  ${CMAKE_CURRENT_LIST_DIR}/carte_fidelite_pdf.cpp ${CMAKE_CURRENT_LIST_DIR}/carte_fidelite_pdf.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_palier.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_palier.h
  ${CMAKE_CURRENT_LIST_DIR}/fidelite_client_section.cpp ${CMAKE_CURRENT_LIST_DIR}/fidelite_client_section.h
  ${CMAKE_CURRENT_LIST_DIR}/fidelite_de.cpp ${CMAKE_CURRENT_LIST_DIR}/fidelite_de.h
  ${CMAKE_CURRENT_LIST_DIR}/fidelite_page.cpp ${CMAKE_CURRENT_LIST_DIR}/fidelite_page.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_fidelite.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_fidelite.h
  ${CMAKE_CURRENT_LIST_DIR}/paliers_fidelite.cpp ${CMAKE_CURRENT_LIST_DIR}/paliers_fidelite.h
  ${CMAKE_CURRENT_LIST_DIR}/programme_fidelite.cpp ${CMAKE_CURRENT_LIST_DIR}/programme_fidelite.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_fidelite.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_fidelite.h)
