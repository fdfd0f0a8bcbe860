# The home page: key figures, quick actions, the chart and the update offer.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/actions_rapides.cpp ${CMAKE_CURRENT_LIST_DIR}/actions_rapides.h
  ${CMAKE_CURRENT_LIST_DIR}/cartes_accueil.cpp ${CMAKE_CURRENT_LIST_DIR}/cartes_accueil.h
  ${CMAKE_CURRENT_LIST_DIR}/completion_serveur.cpp ${CMAKE_CURRENT_LIST_DIR}/completion_serveur.h
  ${CMAKE_CURRENT_LIST_DIR}/graphique_sept_jours.cpp ${CMAKE_CURRENT_LIST_DIR}/graphique_sept_jours.h
  ${CMAKE_CURRENT_LIST_DIR}/grille_adaptative.cpp ${CMAKE_CURRENT_LIST_DIR}/grille_adaptative.h
  ${CMAKE_CURRENT_LIST_DIR}/tuile_action.cpp ${CMAKE_CURRENT_LIST_DIR}/tuile_action.h
  ${CMAKE_CURRENT_LIST_DIR}/vignette_chiffre.cpp ${CMAKE_CURRENT_LIST_DIR}/vignette_chiffre.h)
