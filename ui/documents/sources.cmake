# The printouts' pieces as the screens show them, and their print, preview
# and share.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/apercu_pdf.cpp ${CMAKE_CURRENT_LIST_DIR}/apercu_pdf.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_partage.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_partage.h
  ${CMAKE_CURRENT_LIST_DIR}/entete_identite.cpp ${CMAKE_CURRENT_LIST_DIR}/entete_identite.h
  ${CMAKE_CURRENT_LIST_DIR}/menu_document.cpp ${CMAKE_CURRENT_LIST_DIR}/menu_document.h
  ${CMAKE_CURRENT_LIST_DIR}/pdf_en_memoire.cpp ${CMAKE_CURRENT_LIST_DIR}/pdf_en_memoire.h
  ${CMAKE_CURRENT_LIST_DIR}/sortie_document.cpp ${CMAKE_CURRENT_LIST_DIR}/sortie_document.h
  ${CMAKE_CURRENT_LIST_DIR}/sortie_document_simple.cpp)
