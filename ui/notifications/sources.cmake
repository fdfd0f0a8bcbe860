# The notifications, their bell, and the product reserve with its authorisations.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bouton_notifications.cpp ${CMAKE_CURRENT_LIST_DIR}/bouton_notifications.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_notifications.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_notifications.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_autorisations.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_autorisations.h
  ${CMAKE_CURRENT_LIST_DIR}/mes_autorisations_page.cpp ${CMAKE_CURRENT_LIST_DIR}/mes_autorisations_page.h
  ${CMAKE_CURRENT_LIST_DIR}/notifications_page.cpp ${CMAKE_CURRENT_LIST_DIR}/notifications_page.h
  ${CMAKE_CURRENT_LIST_DIR}/reserve_gestion_page.cpp ${CMAKE_CURRENT_LIST_DIR}/reserve_gestion_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_notifications.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_notifications.h)
