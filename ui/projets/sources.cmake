# The projects hub with its lists, one project's page and its form, one
# task's page and the task form, and what they share.
target_link_libraries(ui PUBLIC projets)
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_mouvement.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_mouvement.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_projets.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_projets.h
  ${CMAKE_CURRENT_LIST_DIR}/ligne_date.cpp ${CMAKE_CURRENT_LIST_DIR}/ligne_date.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_projets.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_projets.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_taches.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_taches.h
  ${CMAKE_CURRENT_LIST_DIR}/projet_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/projet_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/projet_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/projet_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/projets_de.cpp ${CMAKE_CURRENT_LIST_DIR}/projets_de.h
  ${CMAKE_CURRENT_LIST_DIR}/projets_page.cpp ${CMAKE_CURRENT_LIST_DIR}/projets_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_projets.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_projets.h
  ${CMAKE_CURRENT_LIST_DIR}/tache_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/tache_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/tache_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/tache_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/vocabulaire_projets.cpp ${CMAKE_CURRENT_LIST_DIR}/vocabulaire_projets.h)
