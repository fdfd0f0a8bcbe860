# The notifications with their bell, and the product reserve's screens.
target_sources(tests_ui PRIVATE
  notifications/bouton_notifications_test.cpp
  notifications/ecran_notifications.cpp notifications/ecran_notifications.h
  notifications/menu_notifications_test.cpp
  notifications/notifications_page_test.cpp
  notifications/reserve_test.cpp)
# The server's notifications and reserve.
target_link_libraries(tests_ui PRIVATE serveur_notifications)
