# The safe and account operation pages.
target_sources(tests_ui PRIVATE tresorerie/operations_pages_test.cpp)
