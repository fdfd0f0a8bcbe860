# The closing corrections: the closed sessions and the requests to decide,
# one session's correction sheet with its history and CSV copy.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/a_approuver.cpp ${CMAKE_CURRENT_LIST_DIR}/a_approuver.h
  ${CMAKE_CURRENT_LIST_DIR}/carte_correction.cpp ${CMAKE_CURRENT_LIST_DIR}/carte_correction.h
  ${CMAKE_CURRENT_LIST_DIR}/correction_cloture_session_page.cpp ${CMAKE_CURRENT_LIST_DIR}/correction_cloture_session_page.h
  ${CMAKE_CURRENT_LIST_DIR}/corrections_cloture_page.cpp ${CMAKE_CURRENT_LIST_DIR}/corrections_cloture_page.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_corrections.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_corrections.h
  ${CMAKE_CURRENT_LIST_DIR}/sessions_fermees.cpp ${CMAKE_CURRENT_LIST_DIR}/sessions_fermees.h
  ${CMAKE_CURRENT_LIST_DIR}/textes_historique_cloture.cpp ${CMAKE_CURRENT_LIST_DIR}/textes_historique_cloture.h)
