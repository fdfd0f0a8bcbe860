# The printouts' pieces as the screens show them.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/entete_identite.cpp ${CMAKE_CURRENT_LIST_DIR}/entete_identite.h)
