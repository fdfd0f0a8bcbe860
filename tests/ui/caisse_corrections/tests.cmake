# The closing corrections: the closed sessions, the requests to decide, one
# session's correction sheet.
target_sources(tests_ui PRIVATE
  caisse_corrections/correction_cloture_session_page_test.cpp
  caisse_corrections/corrections_cloture_page_test.cpp
  caisse_corrections/ecran_corrections.cpp caisse_corrections/ecran_corrections.h)
# The server's list of corrections and its decisions.
target_link_libraries(tests_ui PRIVATE serveur_regularisations)
