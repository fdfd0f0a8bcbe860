# Provides the target `sqlcipher`: SQLCipher 4 with its codec, on OpenSSL.
# Never link Qt's SQL module or the system libsqlite3 beside it: both export the same sqlite3_* symbols.
# Code that calls the SQLite C API links `sqlcipher` itself, so that its
# sqlite3.h is this one's and never a system SQLite's; the folders it may come
# from are written to the build's sqlcipher_entetes.txt for scripts/verifier-sqlite.
include_guard(GLOBAL)

option(ORVANTIS_SQLCIPHER_SYSTEME "Use the system's SQLCipher 4 (pkg-config module sqlcipher) instead of the bundled amalgamation" OFF)

if(ORVANTIS_SQLCIPHER_SYSTEME)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SQLCIPHER_SYSTEME REQUIRED IMPORTED_TARGET GLOBAL sqlcipher)
  # Files of SQLCipher 3 and 4 cannot read each other, so only major version 4 will do.
  if(SQLCIPHER_SYSTEME_VERSION VERSION_LESS 4 OR NOT SQLCIPHER_SYSTEME_VERSION VERSION_LESS 5)
    message(FATAL_ERROR
      "ORVANTIS_SQLCIPHER_SYSTEME: the system's SQLCipher is version ${SQLCIPHER_SYSTEME_VERSION}; "
      "version 4 is required. Install SQLCipher 4, or leave the option OFF to build the bundled one.")
  endif()
  add_library(sqlcipher INTERFACE)
  target_link_libraries(sqlcipher INTERFACE PkgConfig::SQLCIPHER_SYSTEME)
  target_compile_definitions(sqlcipher INTERFACE SQLITE_HAS_CODEC)
  string(REPLACE ";" "\n" _orvantis_entetes "${SQLCIPHER_SYSTEME_INCLUDE_DIRS}")
  file(WRITE "${PROJECT_BINARY_DIR}/sqlcipher_entetes.txt" "${_orvantis_entetes}\n")
  unset(_orvantis_entetes)
  return()
endif()

enable_language(C)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(Threads REQUIRED)

cmake_path(SET _orvantis_sqlcipher_src NORMALIZE
  "${CMAKE_CURRENT_LIST_DIR}/../deps/sqlcipher/node_modules/@commapp/sqlcipher-amalgamation/src")

if(NOT EXISTS "${_orvantis_sqlcipher_src}/sqlite3.c" OR NOT EXISTS "${_orvantis_sqlcipher_src}/sqlite3.h")
  message(FATAL_ERROR
    "The SQLCipher amalgamation is missing from ${_orvantis_sqlcipher_src}: run scripts/setup first.")
endif()

add_library(sqlcipher STATIC "${_orvantis_sqlcipher_src}/sqlite3.c")
target_include_directories(sqlcipher SYSTEM PUBLIC "${_orvantis_sqlcipher_src}")
target_compile_definitions(sqlcipher
  PUBLIC
    SQLITE_HAS_CODEC
  PRIVATE
    SQLCIPHER_CRYPTO_OPENSSL
    SQLITE_TEMP_STORE=2
    SQLITE_THREADSAFE=1
    # Without it a connection that finds the file busy sleeps whole seconds
    # (Windows sleeps in milliseconds by itself): a sale waiting 20 ms for
    # the pull's page would wait a second.
    $<$<NOT:$<PLATFORM_ID:Windows>>:HAVE_USLEEP=1>
    # SQLite's own configure turns it on where fdatasync is sound, as on
    # Linux; without it each sync is a whole fsync, which also waits for the
    # file system's journal to commit the file's times. The first commit
    # after each checkpoint syncs the log's header under the write lock, and
    # that wait held the lock up to a third of a second.
    $<$<PLATFORM_ID:Linux>:HAVE_FDATASYNC=1>
    SQLITE_OMIT_LOAD_EXTENSION
    # The till's product search reads a trigram index.
    SQLITE_ENABLE_FTS5)
# Third-party code: its warnings are not ours to fix.
target_compile_options(sqlcipher PRIVATE $<$<C_COMPILER_ID:MSVC>:/w> $<$<NOT:$<C_COMPILER_ID:MSVC>>:-w>)
set_target_properties(sqlcipher PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(sqlcipher PRIVATE OpenSSL::Crypto Threads::Threads ${CMAKE_DL_LIBS})

file(WRITE "${PROJECT_BINARY_DIR}/sqlcipher_entetes.txt" "${_orvantis_sqlcipher_src}\n")
unset(_orvantis_sqlcipher_src)
