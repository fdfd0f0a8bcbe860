# The project's own build rules: warnings, precompiled headers, generated tables.
include_guard(GLOBAL)

option(ORVANTIS_SANITISEURS "Build the project's own code with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Warnings of our own code; third-party targets keep theirs off, and no sanitizer either.
function(_orvantis_drapeaux cible)
  if(MSVC)
    target_compile_options(${cible} PRIVATE /W4 $<$<BOOL:${ORVANTIS_WERROR}>:/WX>)
  else()
    target_compile_options(${cible} PRIVATE -Wall -Wextra $<$<BOOL:${ORVANTIS_WERROR}>:-Werror>)
    if(ORVANTIS_SANITISEURS)
      target_compile_options(${cible} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
      target_link_options(${cible} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    endif()
  endif()
endfunction()

# One precompiled header for every target: each copy weighs about 190 MB, and a
# copy per target filled 13 GB of a build folder. It holds only Qt Core, the
# JSON library and the standard library, so that the targets' own definitions
# (other Qt modules, SQLCipher, test paths) cannot change what it compiled.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/entetes_precompilees.cpp" CONTENT "")
add_library(entetes_precompilees STATIC "${PROJECT_BINARY_DIR}/entetes_precompilees.cpp")
target_link_libraries(entetes_precompilees PRIVATE Qt6::Core nlohmann_json::nlohmann_json)
_orvantis_drapeaux(entetes_precompilees)
target_precompile_headers(entetes_precompilees PRIVATE
  <QDateTime> <QHash> <QSet> <QString> <QStringList>
  <nlohmann/json.hpp>
  <functional> <memory> <optional> <variant> <vector>)

# The repository root and the generated folder are the include roots, so that
# an include names the library its header belongs to.
function(orvantis_options cible)
  _orvantis_drapeaux(${cible})
  target_include_directories(${cible} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
  target_precompile_headers(${cible} REUSE_FROM entetes_precompilees)
endfunction()

# Generates the row, companion and table classes of each declaration file and
# adds them to the target; code includes them by the declaration's path from
# the repository root ("data/tables/<file>.h").
function(orvantis_tables cible)
  foreach(declaration IN LISTS ARGN)
    get_filename_component(nom "${declaration}" NAME_WE)
    get_filename_component(chemin "${declaration}" ABSOLUTE)
    file(RELATIVE_PATH affiche "${PROJECT_SOURCE_DIR}" "${chemin}")
    get_filename_component(dossier "${affiche}" DIRECTORY)
    set(sortie "${PROJECT_BINARY_DIR}/generated/${dossier}")
    add_custom_command(
      OUTPUT "${sortie}/${nom}.h" "${sortie}/${nom}.cpp"
      COMMAND generateur_tables "${chemin}" "${sortie}" "${affiche}"
      DEPENDS generateur_tables "${chemin}"
      COMMENT "Generating the tables of ${affiche}"
      VERBATIM)
    target_sources(${cible} PRIVATE "${sortie}/${nom}.h" "${sortie}/${nom}.cpp")
    set_property(TARGET ${cible} APPEND PROPERTY ORVANTIS_DECLARATIONS "${chemin}")
  endforeach()
endfunction()

# Generates the base of the company database over every declaration file the
# target holds; call it after all of them were added.
function(orvantis_schema cible schema)
  get_filename_component(chemin "${schema}" ABSOLUTE)
  file(RELATIVE_PATH affiche "${PROJECT_SOURCE_DIR}" "${chemin}")
  get_filename_component(dossier "${affiche}" DIRECTORY)
  set(sortie "${PROJECT_BINARY_DIR}/generated/${dossier}")
  get_property(declarations TARGET ${cible} PROPERTY ORVANTIS_DECLARATIONS)
  add_custom_command(
    OUTPUT "${sortie}/schema.h" "${sortie}/schema.cpp"
    COMMAND generateur_tables --schema "${chemin}" "${sortie}" "${affiche}" ${declarations}
    DEPENDS generateur_tables "${chemin}" ${declarations}
    COMMENT "Generating the schema of ${affiche}"
    VERBATIM)
  target_sources(${cible} PRIVATE "${sortie}/schema.h" "${sortie}/schema.cpp")
endfunction()

# Generates the behaviour checks of every table the given targets declare
# (created, defaults, read back, JSON, integrity) into the test target.
function(orvantis_essais_tables cible)
  set(declarations)
  foreach(declarante IN LISTS ARGN)
    get_property(liste TARGET ${declarante} PROPERTY ORVANTIS_DECLARATIONS)
    list(APPEND declarations ${liste})
  endforeach()
  set(sortie "${CMAKE_CURRENT_BINARY_DIR}/tables_declarees_${cible}.cpp")
  add_custom_command(
    OUTPUT "${sortie}"
    COMMAND generateur_tables --essais "${sortie}" "${PROJECT_SOURCE_DIR}" ${declarations}
    DEPENDS generateur_tables ${declarations}
    COMMENT "Generating the table checks of ${cible}"
    VERBATIM)
  target_sources(${cible} PRIVATE "${sortie}")
endfunction()

# A subsystem: its folder, a library of the same name, and its tests' folder
# (tests/<nom>) when there is one; SERVICE when the session assembles its
# service, which links it. Its screens (ui/<x>/) and their tests
# (tests/ui/<x>/) need no line: ui/ and tests/ui/ take every folder's own
# fragments.
function(orvantis_sous_systeme nom)
  cmake_parse_arguments(PARSE_ARGV 1 sous_systeme "SERVICE" "" "")
  add_subdirectory(${nom})
  set_property(GLOBAL APPEND PROPERTY ORVANTIS_SOUS_SYSTEMES ${nom})
  if(sous_systeme_SERVICE)
    set_property(GLOBAL APPEND PROPERTY ORVANTIS_SERVICES_SESSION ${nom})
  endif()
endfunction()
