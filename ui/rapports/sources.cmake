# The report page: its display items, the value forms and the exports.
target_sources(ui PRIVATE
  rapports/contenu_rapport.cpp rapports/contenu_rapport.h
  rapports/elements_rapport.h
  rapports/exports_rapport.cpp rapports/exports_rapport.h
  rapports/formes_rapport.cpp rapports/formes_rapport.h
  rapports/periode_rapport.cpp rapports/periode_rapport.h
  rapports/rapport_page.cpp rapports/rapport_page.h)
