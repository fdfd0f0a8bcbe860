# The VAT rates, payment means and currencies pages.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/devises_page.cpp ${CMAKE_CURRENT_LIST_DIR}/devises_page.h
  ${CMAKE_CURRENT_LIST_DIR}/moyens_paiement_page.cpp ${CMAKE_CURRENT_LIST_DIR}/moyens_paiement_page.h
  ${CMAKE_CURRENT_LIST_DIR}/tva_page.cpp ${CMAKE_CURRENT_LIST_DIR}/tva_page.h)
