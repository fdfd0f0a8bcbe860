# The online budgets, projects' decisions and results screens.
target_sources(tests_ui PRIVATE
  avance_budgets/budget_detail_test.cpp
  avance_budgets/budgets_test.cpp
  avance_budgets/ecran_budgets.cpp avance_budgets/ecran_budgets.h
  avance_budgets/projets_rendement_test.cpp)
# The server's budgets, projects and results.
target_link_libraries(tests_ui PRIVATE serveur_budgets)
