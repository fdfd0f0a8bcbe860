# The reports menu and the report rows of other screens.
target_sources(tests_ui PRIVATE
  rapports_menu/rapports_menu_page_test.cpp)
