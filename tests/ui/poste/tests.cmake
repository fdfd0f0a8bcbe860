# The workstation page.
target_sources(tests_ui PRIVATE poste/poste_page_test.cpp)
target_link_libraries(tests_ui PRIVATE lanceur_essai)
