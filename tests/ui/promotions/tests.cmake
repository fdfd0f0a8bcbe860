# The promotions list and the promotion form.
target_sources(tests_ui PRIVATE
  promotions/promotion_form_page_test.cpp
  promotions/promotions_page_test.cpp)
