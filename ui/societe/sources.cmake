# The company's identity: its page and the image chooser of its logo.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/choix_image.h
  ${CMAKE_CURRENT_LIST_DIR}/choix_image_bureau.cpp ${CMAKE_CURRENT_LIST_DIR}/choix_image_bureau.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_societe.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_societe.h
  ${CMAKE_CURRENT_LIST_DIR}/societe_page.cpp ${CMAKE_CURRENT_LIST_DIR}/societe_page.h)
