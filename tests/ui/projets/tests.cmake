# The projects hub and lists, one project's page and its form, one task's
# page and the task form.
target_sources(tests_ui PRIVATE
  projets/ecran_projets.cpp projets/ecran_projets.h
  projets/projets_pages_test.cpp
  projets/taches_pages_test.cpp)
