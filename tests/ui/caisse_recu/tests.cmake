# The receipt of a sale (its PDF for each width, its text) and the ticket page.
target_sources(tests_ui PRIVATE
  caisse_recu/ecran_ticket.cpp caisse_recu/ecran_ticket.h
  caisse_recu/recu_donnees_test.cpp
  caisse_recu/recu_essai.h
  caisse_recu/recu_pdf_test.cpp
  caisse_recu/ticket_page_test.cpp)
target_link_libraries(tests_ui PRIVATE serveur_fne)
