# The lines of a list the build reads (layers, allowed counts, operation
# types): what follows "#" and blank lines left out, each line stripped.
function(orvantis_lire_liste fichier sortie)
  file(STRINGS "${fichier}" brutes ENCODING UTF-8)
  set(lignes)
  foreach(ligne IN LISTS brutes)
    string(REGEX REPLACE "#.*$" "" ligne "${ligne}")
    string(STRIP "${ligne}" ligne)
    if(NOT ligne STREQUAL "")
      list(APPEND lignes "${ligne}")
    endif()
  endforeach()
  set(${sortie} "${lignes}" PARENT_SCOPE)
endfunction()

# Stops a check whose given files or folders are missing, naming the variable.
function(orvantis_exiger_chemins)
  foreach(variable IN LISTS ARGN)
    if(NOT DEFINED ${variable} OR NOT EXISTS "${${variable}}")
      message(FATAL_ERROR "Introuvable pour ${variable} : « ${${variable}} ».")
    endif()
  endforeach()
endfunction()
