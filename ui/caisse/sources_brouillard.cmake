# The cash journal's pages: the sales days and one session's journal, with the
# pieces they share.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/brouillard_caisse_page.cpp ${CMAKE_CURRENT_LIST_DIR}/brouillard_caisse_page.h
  ${CMAKE_CURRENT_LIST_DIR}/charge_brouillard.cpp ${CMAKE_CURRENT_LIST_DIR}/charge_brouillard.h
  ${CMAKE_CURRENT_LIST_DIR}/entree_journee.cpp ${CMAKE_CURRENT_LIST_DIR}/entree_journee.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_brouillard.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_brouillard.h
  ${CMAKE_CURRENT_LIST_DIR}/journees_vente_page.cpp ${CMAKE_CURRENT_LIST_DIR}/journees_vente_page.h)
