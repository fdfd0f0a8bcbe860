# cmake -DSOURCES=<repository root> -P verifier_textes_bureau.cmake
# Fails on every string literal of the program that speaks to a phone user:
# "Touchez", Android, "ce téléphone". A phone number as a contact field
# ("Téléphone", "nom ou téléphone") is a customer's, not the device's, and
# passes.
cmake_minimum_required(VERSION 3.21)
if(NOT DEFINED SOURCES OR NOT IS_DIRECTORY "${SOURCES}")
  message(FATAL_ERROR "Dossier des sources introuvable : « ${SOURCES} ».")
endif()

# The program's own folders: the tests, benchmarks and tools are not shown to users.
file(GLOB dossiers LIST_DIRECTORIES true RELATIVE "${SOURCES}" "${SOURCES}/*")
list(REMOVE_ITEM dossiers build deps tests bench tools scripts cmake)
set(fichiers)
foreach(dossier IN LISTS dossiers)
  if(IS_DIRECTORY "${SOURCES}/${dossier}")
    file(GLOB_RECURSE trouves "${SOURCES}/${dossier}/*.cpp" "${SOURCES}/${dossier}/*.h")
    list(APPEND fichiers ${trouves})
  endif()
endforeach()

set(appareil "(Touchez|touchez|Android|(ce|cet|du|au|sur le|dans le) (téléphone|telephone))")
set(refuses)
foreach(fichier IN LISTS fichiers)
  file(STRINGS "${fichier}" lignes ENCODING UTF-8 REGEX "\"[^\"]*${appareil}[^\"]*\"")
  foreach(ligne IN LISTS lignes)
    file(RELATIVE_PATH chemin "${SOURCES}" "${fichier}")
    string(STRIP "${ligne}" ligne)
    if(ligne STREQUAL "")
      continue()
    endif()
    list(APPEND refuses "${chemin} : ${ligne}")
  endforeach()
endforeach()

if(refuses)
  list(JOIN refuses "\n  " liste)
  message(FATAL_ERROR "Textes d'un téléphone dans un programme de bureau (« Cliquez », « cet ordinateur ») :\n  ${liste}")
endif()
message(STATUS "${CMAKE_CURRENT_LIST_FILE} : aucun texte de téléphone dans ${SOURCES}.")
