# The audit journal: its entries, their filter and the screen.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/entree_audit.cpp ${CMAKE_CURRENT_LIST_DIR}/entree_audit.h
  ${CMAKE_CURRENT_LIST_DIR}/filtre_audit.cpp ${CMAKE_CURRENT_LIST_DIR}/filtre_audit.h
  ${CMAKE_CURRENT_LIST_DIR}/journal_audit_page.cpp ${CMAKE_CURRENT_LIST_DIR}/journal_audit_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_audit.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_audit.h)
