# What every online screen shares: the loading frame, the chip's look and
# colours, the messages and the reason and quantity dialogs.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/champs_reponse.cpp ${CMAKE_CURRENT_LIST_DIR}/champs_reponse.h
  ${CMAKE_CURRENT_LIST_DIR}/chargeur_en_ligne.cpp ${CMAKE_CURRENT_LIST_DIR}/chargeur_en_ligne.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_quantite.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_quantite.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_texte.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_texte.h
  ${CMAKE_CURRENT_LIST_DIR}/fonctions_en_ligne.cpp ${CMAKE_CURRENT_LIST_DIR}/fonctions_en_ligne.h
  ${CMAKE_CURRENT_LIST_DIR}/lecture_en_ligne.cpp ${CMAKE_CURRENT_LIST_DIR}/lecture_en_ligne.h)
