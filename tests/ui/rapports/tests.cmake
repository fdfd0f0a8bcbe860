# The report page and the decision dashboard.
target_sources(tests_ui PRIVATE
  rapports/contenu_rapport_test.cpp
  rapports/decisionnel_test.cpp
  rapports/rapport_page_test.cpp)
