# The online budgets, projects' decisions and results screens.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/budget_detail_mobile_page.cpp ${CMAKE_CURRENT_LIST_DIR}/budget_detail_mobile_page.h
  ${CMAKE_CURRENT_LIST_DIR}/budgets_mobile_page.cpp ${CMAKE_CURRENT_LIST_DIR}/budgets_mobile_page.h
  ${CMAKE_CURRENT_LIST_DIR}/chiffre.cpp ${CMAKE_CURRENT_LIST_DIR}/chiffre.h
  ${CMAKE_CURRENT_LIST_DIR}/decision_motif.cpp ${CMAKE_CURRENT_LIST_DIR}/decision_motif.h
  ${CMAKE_CURRENT_LIST_DIR}/projets_decision_page.cpp ${CMAKE_CURRENT_LIST_DIR}/projets_decision_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rendement_mobile_page.cpp ${CMAKE_CURRENT_LIST_DIR}/rendement_mobile_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_avance_budgets.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_avance_budgets.h)
