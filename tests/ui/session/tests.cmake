# The welcome, sign-in, sign-up and code verification screens.
target_sources(tests_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bienvenue_page_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/connexion_page_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ecran_session.cpp ${CMAKE_CURRENT_LIST_DIR}/ecran_session.h
  ${CMAKE_CURRENT_LIST_DIR}/inscription_page_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/verification_page_test.cpp)
