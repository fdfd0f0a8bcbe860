target_sources(ui PRIVATE
  compte/dialogue_serveur.cpp compte/dialogue_serveur.h
  compte/serveur_indicateur.cpp compte/serveur_indicateur.h
  compte/serveur_page.cpp compte/serveur_page.h)
# Account, password, identifier and support pages.
target_sources(ui PRIVATE
  compte/bloc_empreinte.cpp compte/bloc_empreinte.h
  compte/changer_identifiant_page.cpp compte/changer_identifiant_page.h
  compte/changer_mot_de_passe_page.cpp compte/changer_mot_de_passe_page.h
  compte/controle_mot_de_passe.cpp compte/controle_mot_de_passe.h
  compte/dialogue_mot_de_passe.cpp compte/dialogue_mot_de_passe.h
  compte/envoi_formulaire.cpp compte/envoi_formulaire.h
  compte/ligne_ticket.cpp compte/ligne_ticket.h
  compte/mon_compte_page.cpp compte/mon_compte_page.h
  compte/mot_de_passe_oublie_page.cpp compte/mot_de_passe_oublie_page.h
  compte/nouveau_ticket_page.cpp compte/nouveau_ticket_page.h
  compte/support_page.cpp compte/support_page.h
  compte/ticket_support.cpp compte/ticket_support.h)
