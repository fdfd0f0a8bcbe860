# The e-invoice settings page and the service lookup the certification block
# of the ticket shares.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fne_de.cpp ${CMAKE_CURRENT_LIST_DIR}/fne_de.h
  ${CMAKE_CURRENT_LIST_DIR}/fne_parametres_page.cpp ${CMAKE_CURRENT_LIST_DIR}/fne_parametres_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_fne.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_fne.h)
# The ticket's certification block calls the e-invoice service too.
target_link_libraries(ui PUBLIC fne)
