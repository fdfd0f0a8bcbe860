# The stock transfers: the list, one transfer and its actions, the new-transfer form.
target_sources(tests_ui PRIVATE
  transferts/ecran_transferts.cpp transferts/ecran_transferts.h
  transferts/nouveau_transfert_page_test.cpp
  transferts/transfert_detail_page_test.cpp
  transferts/transferts_page_test.cpp)
# The server's transfers and their actions.
target_link_libraries(tests_ui PRIVATE serveur_transferts)
