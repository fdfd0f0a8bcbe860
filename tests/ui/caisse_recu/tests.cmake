# The receipt of a sale: its data, its PDF for each width, its text.
target_sources(tests_ui PRIVATE
  caisse_recu/recu_donnees_test.cpp
  caisse_recu/recu_essai.h
  caisse_recu/recu_pdf_test.cpp)
