# The batches of dishes prepared in advance: their list, their detail with
# its actions, and the form that starts one from the dish's composition.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/preparation_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/preparation_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/preparation_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/preparation_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/preparations_page.cpp ${CMAKE_CURRENT_LIST_DIR}/preparations_page.h)
