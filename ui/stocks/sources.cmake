# The stock pages' menu entries and tiles.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_stocks.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_stocks.h)
# The stock service the stock pages reach through the session.
target_link_libraries(ui PUBLIC stocks)
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/stocks_de.cpp ${CMAKE_CURRENT_LIST_DIR}/stocks_de.h)
# The status chip, the French date and the names by uuid.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/avec_noms.cpp ${CMAKE_CURRENT_LIST_DIR}/avec_noms.h)

# The suppliers and the purchase orders: their lists, forms and printout.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/commande_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/commande_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/commandes_page.cpp ${CMAKE_CURRENT_LIST_DIR}/commandes_page.h
  ${CMAKE_CURRENT_LIST_DIR}/document_commande.cpp ${CMAKE_CURRENT_LIST_DIR}/document_commande.h
  ${CMAKE_CURRENT_LIST_DIR}/fournisseur_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/fournisseur_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/fournisseurs_page.cpp ${CMAKE_CURRENT_LIST_DIR}/fournisseurs_page.h
  ${CMAKE_CURRENT_LIST_DIR}/formulaire_achat.cpp ${CMAKE_CURRENT_LIST_DIR}/formulaire_achat.h
  ${CMAKE_CURRENT_LIST_DIR}/modele_fournisseurs.cpp ${CMAKE_CURRENT_LIST_DIR}/modele_fournisseurs.h)

# The inventories and their mandates, the stock hub and its stock pages.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/demande_mandat_dialogue.cpp ${CMAKE_CURRENT_LIST_DIR}/demande_mandat_dialogue.h
  ${CMAKE_CURRENT_LIST_DIR}/inventaire_creation_page.cpp ${CMAKE_CURRENT_LIST_DIR}/inventaire_creation_page.h
  ${CMAKE_CURRENT_LIST_DIR}/inventaire_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/inventaire_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/inventaires_page.cpp ${CMAKE_CURRENT_LIST_DIR}/inventaires_page.h
  ${CMAKE_CURRENT_LIST_DIR}/mandats_inventaire_page.cpp ${CMAKE_CURRENT_LIST_DIR}/mandats_inventaire_page.h
  ${CMAKE_CURRENT_LIST_DIR}/mouvements_page.cpp ${CMAKE_CURRENT_LIST_DIR}/mouvements_page.h
  ${CMAKE_CURRENT_LIST_DIR}/quantite_comptee.cpp ${CMAKE_CURRENT_LIST_DIR}/quantite_comptee.h
  ${CMAKE_CURRENT_LIST_DIR}/stock_critique_page.cpp ${CMAKE_CURRENT_LIST_DIR}/stock_critique_page.h
  ${CMAKE_CURRENT_LIST_DIR}/stocks_menu_page.cpp ${CMAKE_CURRENT_LIST_DIR}/stocks_menu_page.h)

# The delivery notes: their list, form, line editor.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bl_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/bl_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_ligne_bl.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_ligne_bl.h
  ${CMAKE_CURRENT_LIST_DIR}/livraisons_page.cpp ${CMAKE_CURRENT_LIST_DIR}/livraisons_page.h)

# The markdowns and the expiry batches.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/demarques_page.cpp ${CMAKE_CURRENT_LIST_DIR}/demarques_page.h
  ${CMAKE_CURRENT_LIST_DIR}/peremption_page.cpp ${CMAKE_CURRENT_LIST_DIR}/peremption_page.h)
