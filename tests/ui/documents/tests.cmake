# Printing, previewing and sharing the printouts.
target_sources(tests_ui PRIVATE
  documents/capteur_url.h
  documents/dialogue_partage_test.cpp
  documents/menu_document_test.cpp
  documents/pdf_essai.cpp documents/pdf_essai.h
  documents/sortie_document_test.cpp)
# The URL catcher answers Qt's URL handler through a slot.
set_target_properties(tests_ui PROPERTIES AUTOMOC ON)
