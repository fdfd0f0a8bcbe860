# The report page: its display items, the value forms and the exports; the
# decision dashboard.
target_sources(ui PRIVATE
  rapports/contenu_decisionnel.cpp rapports/contenu_decisionnel.h
  rapports/contenu_rapport.cpp rapports/contenu_rapport.h
  rapports/decisionnel_page.cpp rapports/decisionnel_page.h
  rapports/dialogue_plage.cpp rapports/dialogue_plage.h
  rapports/elements_rapport.h
  rapports/exports_rapport.cpp rapports/exports_rapport.h
  rapports/formes_rapport.cpp rapports/formes_rapport.h
  rapports/graphique_decisionnel.cpp rapports/graphique_decisionnel.h
  rapports/periode_rapport.cpp rapports/periode_rapport.h
  rapports/rapport_page.cpp rapports/rapport_page.h
  rapports/vues_rapport.cpp rapports/vues_rapport.h)
target_link_libraries(ui PUBLIC rapports)
