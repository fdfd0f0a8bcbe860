target_sources(ui PRIVATE
  compte/dialogue_serveur.cpp compte/dialogue_serveur.h
  compte/serveur_indicateur.cpp compte/serveur_indicateur.h
  compte/serveur_page.cpp compte/serveur_page.h)
