# The names by uuid and the date field that forms of other areas share.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/champ_date.cpp ${CMAKE_CURRENT_LIST_DIR}/champ_date.h
  ${CMAKE_CURRENT_LIST_DIR}/noms_cache.cpp ${CMAKE_CURRENT_LIST_DIR}/noms_cache.h)
