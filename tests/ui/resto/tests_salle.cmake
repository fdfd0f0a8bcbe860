# The room plan, its dialogs and menu, and the open orders.
target_sources(tests_ui PRIVATE
  resto/commandes_en_cours_page_test.cpp
  resto/ecran_salle.cpp resto/ecran_salle.h
  resto/resto_tables_page_test.cpp)
