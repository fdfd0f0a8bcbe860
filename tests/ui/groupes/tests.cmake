# The groups of rights pages, and the frame the user pages share with them.
target_sources(tests_ui PRIVATE
  groupes/ecran_droits.cpp groupes/ecran_droits.h
  groupes/groupes_page_test.cpp)
# The rights catalogue as the build writes it beside the program.
target_compile_definitions(tests_ui PRIVATE CATALOGUE_DROITS="${ORVANTIS_CATALOGUE_DROITS}")
