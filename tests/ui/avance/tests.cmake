target_sources(tests_ui PRIVATE
  avance/chargeur_en_ligne_test.cpp
  avance/dialogues_en_ligne_test.cpp
  avance/fonctions_en_ligne_test.cpp)
