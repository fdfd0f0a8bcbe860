# The VAT rates, payment means and currencies pages, their entry dialogs, the
# parts their lines share and the pages they let the settings open.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/devises_page.cpp ${CMAKE_CURRENT_LIST_DIR}/devises_page.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_devise.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_devise.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_moyen.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_moyen.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_tva.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_tva.h
  ${CMAKE_CURRENT_LIST_DIR}/formats_referentiels.cpp ${CMAKE_CURRENT_LIST_DIR}/formats_referentiels.h
  ${CMAKE_CURRENT_LIST_DIR}/moyens_paiement_page.cpp ${CMAKE_CURRENT_LIST_DIR}/moyens_paiement_page.h
  ${CMAKE_CURRENT_LIST_DIR}/referentiels_de.cpp ${CMAKE_CURRENT_LIST_DIR}/referentiels_de.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_referentiels.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_referentiels.h
  ${CMAKE_CURRENT_LIST_DIR}/tva_page.cpp ${CMAKE_CURRENT_LIST_DIR}/tva_page.h)
