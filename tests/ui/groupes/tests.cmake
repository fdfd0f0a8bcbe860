# The groups of rights pages, and the frame the user pages share with them.
target_sources(tests_ui PRIVATE
  groupes/ecran_droits.cpp groupes/ecran_droits.h
  groupes/groupes_page_test.cpp)
# The rights catalogue as the sources hold it.
target_compile_definitions(tests_ui PRIVATE CATALOGUE_DROITS="${PROJECT_SOURCE_DIR}/assets/permissions.json")
