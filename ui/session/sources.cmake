# Welcome, sign-in, company choice, sign-up and code verification.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bienvenue_page.cpp ${CMAKE_CURRENT_LIST_DIR}/bienvenue_page.h
  ${CMAKE_CURRENT_LIST_DIR}/choix_societe_dialogue.cpp ${CMAKE_CURRENT_LIST_DIR}/choix_societe_dialogue.h
  ${CMAKE_CURRENT_LIST_DIR}/colonne_session.cpp ${CMAKE_CURRENT_LIST_DIR}/colonne_session.h
  ${CMAKE_CURRENT_LIST_DIR}/confirmation_reinitialisation.cpp ${CMAKE_CURRENT_LIST_DIR}/confirmation_reinitialisation.h
  ${CMAKE_CURRENT_LIST_DIR}/connexion_page.cpp ${CMAKE_CURRENT_LIST_DIR}/connexion_page.h
  ${CMAKE_CURRENT_LIST_DIR}/inscription_page.cpp ${CMAKE_CURRENT_LIST_DIR}/inscription_page.h
  ${CMAKE_CURRENT_LIST_DIR}/verification_page.cpp ${CMAKE_CURRENT_LIST_DIR}/verification_page.h)
