# The company identity page and the identity header it previews.
target_sources(tests_ui PRIVATE
  societe/entete_identite_test.cpp
  societe/societe_page_test.cpp)
