target_sources(tests_ui PRIVATE
  mise_a_jour/couverture_test.cpp
  mise_a_jour/installeur_essai.cpp mise_a_jour/installeur_essai.h
  mise_a_jour/mise_a_jour_app_page_test.cpp
  mise_a_jour/proposer_mise_a_jour_test.cpp
  mise_a_jour/scene_mise_a_jour.cpp mise_a_jour/scene_mise_a_jour.h)
