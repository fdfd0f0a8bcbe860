# The promotions list and the promotion form.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/promotion_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/promotion_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/promotions_page.cpp ${CMAKE_CURRENT_LIST_DIR}/promotions_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_promotions.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_promotions.h)
