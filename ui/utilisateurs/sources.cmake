# The user accounts: their list, their form and the new-password dialog.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_nouveau_mot_de_passe.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_nouveau_mot_de_passe.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_utilisateurs.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_utilisateurs.h
  ${CMAKE_CURRENT_LIST_DIR}/utilisateur_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/utilisateur_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/utilisateurs_page.cpp ${CMAKE_CURRENT_LIST_DIR}/utilisateurs_page.h)
