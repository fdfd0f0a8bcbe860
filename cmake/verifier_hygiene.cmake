# cmake -DRACINE=<the sources> -DPERMIS=<the list of what is still held> -P verifier_hygiene.cmake
# The house rules that drifted once met: no catch-all in the screens, no colour
# outside the theme, no test reaching a class's internals, no identifier the
# language reserves, no bare event-loop turn in a test, no status or payment
# means compared with a word typed in the product's code, no server address
# written in the screens (their readers in session/ know them). A file the
# list names may hold up to its count of one rule, so that what is left is
# paid off and never grows; any other file holds none.
cmake_minimum_required(VERSION 3.21)
include("${CMAKE_CURRENT_LIST_DIR}/lire_liste.cmake")
orvantis_exiger_chemins(RACINE PERMIS)

set(hexa "[0-9A-Fa-f]")
set(hexa6 "${hexa}${hexa}${hexa}${hexa}${hexa}${hexa}")
set(comparaison "[ \t]*[=!]=[ \t]*")
set(litteral "(QStringLiteral|QLatin1String|u?\")")
set(mot_statut "([Ss]tatut|[Ee]tat|[Mm]oyen)")
# rule | folders it reads ("produit": all but tests, benchmarks and tools) |
# what it refuses | why
set(regles
  "attrape-tout|ui|catch[ \t]*\\([ \t]*\\.\\.\\.[ \t]*\\)|la porte d'échec des pages attrape et montre les erreurs"
  "couleur|ui|#${hexa6}([^0-9A-Za-z_]|$)|0[xX][Ff][Ff]${hexa6}|QColor[ \t]*\\([ \t]*(0x|[0-9]|\")|rgba?[ \t]*\\([ \t]*[0-9]|Qt::(white|black|red|green|blue|gray|darkGray|lightGray|yellow|cyan|magenta)([^A-Za-z]|$)|:[ \t]*(white|black)[ \t]*[;}\"]|solid[ \t]+(white|black)([^A-Za-z]|$)|les couleurs viennent du thème (socle/theme)"
  "reexport|tests|using[ \t]+[A-Za-z_:]+::_[A-Za-z]|un test passe par l'interface publique"
  "reserve|*|(^|[^A-Za-z0-9_])_[A-Z][A-Za-z0-9_]*|un nom qui commence par « _ » et une majuscule est réservé au langage"
  "attente|tests|processEvents\\(\\)|un test attend une condition (QTRY_VERIFY), pas un tour de boucle"
  "chemin|ui|\"/[a-z]|une page ne connaît aucune adresse du serveur : ses lecteurs dans session/ la connaissent"
  "statut|produit|${mot_statut}[A-Za-z0-9_]*(\\(\\))?${comparaison}${litteral}|${litteral}\\(\"[a-z_]+\"\\)${comparaison}[A-Za-z0-9_.>()-]*${mot_statut}|${mot_statut}[A-Za-z0-9_]*\\(\\)\\.(egal|different)\\(${litteral}|un statut ou un moyen se compare par son type (valeurs déclarées, constantes), jamais par un mot écrit")
# Names the platform defines, which the code only reads.
set(reserves_permis _WIN32 _WIN32_WINNT _Exit)

orvantis_lire_liste("${PERMIS}" lignes_permis)
foreach(ligne IN LISTS lignes_permis)
  if(NOT ligne MATCHES "^([a-z-]+)[ \t]+([^ \t]+)[ \t]+([0-9]+)$")
    message(FATAL_ERROR "${PERMIS} : ligne illisible « ${ligne} » ; attendu « règle fichier nombre ».")
  endif()
  set("_permis_${CMAKE_MATCH_1}_${CMAKE_MATCH_2}" ${CMAKE_MATCH_3})
endforeach()

set(dossiers_produit app biens caisse commerciaux compta core data documents domain etiquettes fidelite fne
  gestion parametres poste prix projets promotions rapports referentiels resto rh runner session socle stocks
  sync tresorerie ui tests bench tools)
set(refus)
set(a_baisser)
foreach(regle_texte IN LISTS regles)
  string(REPLACE "|" ";" champs "${regle_texte}")
  list(POP_FRONT champs regle dossier)
  list(POP_BACK champs pourquoi)
  list(JOIN champs "|" motif)
  if(dossier STREQUAL "*")
    set(lus ${dossiers_produit})
  elseif(dossier STREQUAL "produit")
    set(lus ${dossiers_produit})
    list(REMOVE_ITEM lus tests bench tools)
  else()
    set(lus ${dossier})
  endif()
  set(fichiers)
  foreach(lu IN LISTS lus)
    file(GLOB_RECURSE trouves RELATIVE "${RACINE}" "${RACINE}/${lu}/*.cpp" "${RACINE}/${lu}/*.h")
    list(APPEND fichiers ${trouves})
  endforeach()
  foreach(fichier IN LISTS fichiers)
    file(STRINGS "${RACINE}/${fichier}" touches ENCODING UTF-8 REGEX "${motif}")
    if(regle STREQUAL "reserve")
      set(gardees)
      foreach(touche IN LISTS touches)
        string(REGEX MATCHALL "(^|[^A-Za-z0-9_])_[A-Z][A-Za-z0-9_]*" noms "${touche}")
        foreach(nom IN LISTS noms)
          string(REGEX REPLACE "^[^_]" "" nom "${nom}")
          if(NOT nom IN_LIST reserves_permis)
            list(APPEND gardees "${nom}")
          endif()
        endforeach()
      endforeach()
      set(touches ${gardees})
    endif()
    list(LENGTH touches nombre)
    set(permis 0)
    if(DEFINED "_permis_${regle}_${fichier}")
      set(permis ${_permis_${regle}_${fichier}})
    endif()
    if(nombre GREATER permis)
      list(APPEND refus "${fichier} : ${nombre} × ${regle} (permis : ${permis}), car ${pourquoi}")
    elseif(nombre LESS permis)
      list(APPEND a_baisser "${regle} ${fichier} ${nombre} (au lieu de ${permis})")
    endif()
  endforeach()
endforeach()

foreach(ligne IN LISTS a_baisser)
  message(STATUS "À baisser dans ${PERMIS} : ${ligne}")
endforeach()
if(refus)
  list(LENGTH refus nombre)
  set(texte "${nombre} entorse(s) aux règles de la maison :")
  foreach(ligne IN LISTS refus)
    string(APPEND texte "\n  ${ligne}")
  endforeach()
  message(FATAL_ERROR "${texte}")
endif()
message(STATUS "Règles de la maison tenues.")
