# The audit journal: its entries and their filter, then the screen online
# and offline.
target_sources(tests_ui PRIVATE
  audit/entree_audit_test.cpp
  audit/journal_audit_page_test.cpp)
