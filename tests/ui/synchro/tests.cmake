target_sources(tests_ui PRIVATE
  synchro/bandeau_synchro_test.cpp
  synchro/connexion_demo_test.cpp
  synchro/ecran_synchro.cpp synchro/ecran_synchro.h
  synchro/libelles_refus_test.cpp
  synchro/operations_refusees_page_test.cpp
  synchro/synchro_page_test.cpp)
target_link_libraries(tests_ui PRIVATE serveur_demo_base)
