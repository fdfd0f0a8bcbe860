# The floor every screen stands on: running an action and showing its
# failure, waits, account rows and switches, entry dialogs, dates, amounts,
# chips, icons, the tab base, the online loading frame, the printouts'
# preview and share, the rights and notification followers.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/affichage_brouillard.cpp ${CMAKE_CURRENT_LIST_DIR}/affichage_brouillard.h
  ${CMAKE_CURRENT_LIST_DIR}/apercu_pdf.cpp ${CMAKE_CURRENT_LIST_DIR}/apercu_pdf.h
  ${CMAKE_CURRENT_LIST_DIR}/avec_attente.cpp ${CMAKE_CURRENT_LIST_DIR}/avec_attente.h
  ${CMAKE_CURRENT_LIST_DIR}/avec_monnaie.cpp ${CMAKE_CURRENT_LIST_DIR}/avec_monnaie.h
  ${CMAKE_CURRENT_LIST_DIR}/bouton_flottant.cpp ${CMAKE_CURRENT_LIST_DIR}/bouton_flottant.h
  ${CMAKE_CURRENT_LIST_DIR}/champ_date.cpp ${CMAKE_CURRENT_LIST_DIR}/champ_date.h
  ${CMAKE_CURRENT_LIST_DIR}/champs_reponse.cpp ${CMAKE_CURRENT_LIST_DIR}/champs_reponse.h
  ${CMAKE_CURRENT_LIST_DIR}/chargeur_en_ligne.cpp ${CMAKE_CURRENT_LIST_DIR}/chargeur_en_ligne.h
  ${CMAKE_CURRENT_LIST_DIR}/chevron_ligne.cpp ${CMAKE_CURRENT_LIST_DIR}/chevron_ligne.h
  ${CMAKE_CURRENT_LIST_DIR}/compteur_longueur.cpp ${CMAKE_CURRENT_LIST_DIR}/compteur_longueur.h
  ${CMAKE_CURRENT_LIST_DIR}/confirmer_executer.cpp ${CMAKE_CURRENT_LIST_DIR}/confirmer_executer.h
  ${CMAKE_CURRENT_LIST_DIR}/devise_affichage.cpp ${CMAKE_CURRENT_LIST_DIR}/devise_affichage.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_caisse.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_caisse.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_calendrier.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_calendrier.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_partage.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_partage.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_quantite.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_quantite.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_saisie.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_saisie.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_texte.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_texte.h
  ${CMAKE_CURRENT_LIST_DIR}/disposition_flux.cpp ${CMAKE_CURRENT_LIST_DIR}/disposition_flux.h
  ${CMAKE_CURRENT_LIST_DIR}/elements_fiche.cpp ${CMAKE_CURRENT_LIST_DIR}/elements_fiche.h
  ${CMAKE_CURRENT_LIST_DIR}/entete_identite.cpp ${CMAKE_CURRENT_LIST_DIR}/entete_identite.h
  ${CMAKE_CURRENT_LIST_DIR}/equivalent_devise.cpp ${CMAKE_CURRENT_LIST_DIR}/equivalent_devise.h
  ${CMAKE_CURRENT_LIST_DIR}/erreur_email.cpp ${CMAKE_CURRENT_LIST_DIR}/erreur_email.h
  ${CMAKE_CURRENT_LIST_DIR}/erreur_texte.cpp ${CMAKE_CURRENT_LIST_DIR}/erreur_texte.h
  ${CMAKE_CURRENT_LIST_DIR}/executer.cpp ${CMAKE_CURRENT_LIST_DIR}/executer.h
  ${CMAKE_CURRENT_LIST_DIR}/fermer_page.cpp ${CMAKE_CURRENT_LIST_DIR}/fermer_page.h
  ${CMAKE_CURRENT_LIST_DIR}/fermeture_page.cpp ${CMAKE_CURRENT_LIST_DIR}/fermeture_page.h
  ${CMAKE_CURRENT_LIST_DIR}/fonctions_en_ligne.cpp ${CMAKE_CURRENT_LIST_DIR}/fonctions_en_ligne.h
  ${CMAKE_CURRENT_LIST_DIR}/formats_biens.cpp ${CMAKE_CURRENT_LIST_DIR}/formats_biens.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_achats.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_achats.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_paiement.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_paiement.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_salle.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_salle.h
  ${CMAKE_CURRENT_LIST_DIR}/interrupteur.cpp ${CMAKE_CURRENT_LIST_DIR}/interrupteur.h
  ${CMAKE_CURRENT_LIST_DIR}/ligne_compte.cpp ${CMAKE_CURRENT_LIST_DIR}/ligne_compte.h
  ${CMAKE_CURRENT_LIST_DIR}/lignes_referentiels.cpp ${CMAKE_CURRENT_LIST_DIR}/lignes_referentiels.h
  ${CMAKE_CURRENT_LIST_DIR}/menu_document.cpp ${CMAKE_CURRENT_LIST_DIR}/menu_document.h
  ${CMAKE_CURRENT_LIST_DIR}/modale.cpp ${CMAKE_CURRENT_LIST_DIR}/modale.h
  ${CMAKE_CURRENT_LIST_DIR}/noms_cache.cpp ${CMAKE_CURRENT_LIST_DIR}/noms_cache.h
  ${CMAKE_CURRENT_LIST_DIR}/page_fiche.h
  ${CMAKE_CURRENT_LIST_DIR}/page_onglets.cpp ${CMAKE_CURRENT_LIST_DIR}/page_onglets.h
  ${CMAKE_CURRENT_LIST_DIR}/partage_fichiers.cpp ${CMAKE_CURRENT_LIST_DIR}/partage_fichiers.h
  ${CMAKE_CURRENT_LIST_DIR}/pastille.cpp ${CMAKE_CURRENT_LIST_DIR}/pastille.h
  ${CMAKE_CURRENT_LIST_DIR}/pastille_statut.cpp ${CMAKE_CURRENT_LIST_DIR}/pastille_statut.h
  ${CMAKE_CURRENT_LIST_DIR}/pdf_en_memoire.cpp ${CMAKE_CURRENT_LIST_DIR}/pdf_en_memoire.h
  ${CMAKE_CURRENT_LIST_DIR}/pieces_tresorerie.cpp ${CMAKE_CURRENT_LIST_DIR}/pieces_tresorerie.h
  ${CMAKE_CURRENT_LIST_DIR}/puces_choix.cpp ${CMAKE_CURRENT_LIST_DIR}/puces_choix.h
  ${CMAKE_CURRENT_LIST_DIR}/rangees_tenues.h
  ${CMAKE_CURRENT_LIST_DIR}/scanner_page.cpp ${CMAKE_CURRENT_LIST_DIR}/scanner_page.h
  ${CMAKE_CURRENT_LIST_DIR}/segments.cpp ${CMAKE_CURRENT_LIST_DIR}/segments.h
  ${CMAKE_CURRENT_LIST_DIR}/sortie_document.cpp ${CMAKE_CURRENT_LIST_DIR}/sortie_document.h
  ${CMAKE_CURRENT_LIST_DIR}/sortie_document_simple.cpp
  ${CMAKE_CURRENT_LIST_DIR}/suivi_droits.cpp ${CMAKE_CURRENT_LIST_DIR}/suivi_droits.h
  ${CMAKE_CURRENT_LIST_DIR}/supprimer_confirme.cpp ${CMAKE_CURRENT_LIST_DIR}/supprimer_confirme.h
  ${CMAKE_CURRENT_LIST_DIR}/tour_suivant.cpp ${CMAKE_CURRENT_LIST_DIR}/tour_suivant.h)
