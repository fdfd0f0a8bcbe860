# The display currency and language selectors, the display currency in force
# and the equivalent of an amount in it.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ligne_reglage.cpp ${CMAKE_CURRENT_LIST_DIR}/ligne_reglage.h
  ${CMAKE_CURRENT_LIST_DIR}/selecteur_devise_affichage.cpp ${CMAKE_CURRENT_LIST_DIR}/selecteur_devise_affichage.h
  ${CMAKE_CURRENT_LIST_DIR}/selecteur_langue.cpp ${CMAKE_CURRENT_LIST_DIR}/selecteur_langue.h)
# Amounts and currencies of the company.
target_link_libraries(ui PUBLIC domain)
