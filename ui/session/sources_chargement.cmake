target_sources(ui PRIVATE
  session/chargement_page.cpp session/chargement_page.h
  session/erreur_base_page.cpp session/erreur_base_page.h)
