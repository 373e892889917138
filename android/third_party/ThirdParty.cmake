# Unpacks the pinned archives (Pinned.cmake) after checking their SHA-256
# and defines the phone library's third-party targets:
# strovelle_phone_sqlite, strovelle_phone_pugixml, strovelle_phone_stb and
# strovelle_phone_spng.
set(STROVELLE_THIRD_PARTY_DIR ${CMAKE_CURRENT_LIST_DIR})
set(STROVELLE_THIRD_PARTY_OUT ${CMAKE_BINARY_DIR}/third_party)

# Sets STROVELLE_PINNED_<NAME>_DIR to the unpacked top folder.
function(strovelle_pinned name version archive sha256)
  set(path ${STROVELLE_THIRD_PARTY_DIR}/${archive})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${archive} (${name} ${version}) is missing from ${STROVELLE_THIRD_PARTY_DIR}")
  endif()
  file(SHA256 ${path} actual)
  if(NOT actual STREQUAL sha256)
    message(FATAL_ERROR "${archive}: SHA-256 is ${actual}, pinned ${sha256}")
  endif()
  set(out ${STROVELLE_THIRD_PARTY_OUT}/${name}-${sha256})
  if(NOT EXISTS ${out}/.unpacked)
    file(REMOVE_RECURSE ${out})
    file(ARCHIVE_EXTRACT INPUT ${path} DESTINATION ${out})
    file(TOUCH ${out}/.unpacked)
  endif()
  file(GLOB top LIST_DIRECTORIES true ${out}/*)
  list(FILTER top EXCLUDE REGEX "/\\.unpacked$")
  string(TOUPPER ${name} upper)
  set(STROVELLE_PINNED_${upper}_DIR ${top} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Pinned.cmake)

# Third-party code is theirs: no warnings of ours turned on in it.
add_library(strovelle_phone_sqlite STATIC ${STROVELLE_PINNED_SQLITE_DIR}/sqlite3.c)
target_include_directories(strovelle_phone_sqlite SYSTEM PUBLIC ${STROVELLE_PINNED_SQLITE_DIR})
target_compile_options(strovelle_phone_sqlite PRIVATE -w)
# One connection used from the engine's threads under its own lock; no
# loadable extensions on a phone.
target_compile_definitions(strovelle_phone_sqlite PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION
                                                          SQLITE_DEFAULT_MEMSTATUS=0)

add_library(strovelle_phone_pugixml STATIC ${STROVELLE_PINNED_PUGIXML_DIR}/src/pugixml.cpp)
target_include_directories(strovelle_phone_pugixml SYSTEM PUBLIC ${STROVELLE_PINNED_PUGIXML_DIR}/src)
target_compile_options(strovelle_phone_pugixml PRIVATE -w)

add_library(strovelle_phone_stb INTERFACE)
target_include_directories(strovelle_phone_stb SYSTEM INTERFACE ${STROVELLE_PINNED_STB_DIR})

# The pinned spng.h is a SYSTEM include of the phone library, searched before
# the build machine's own /usr/include, so a desktop's libspng-dev is never
# what the phone compiles against. zlib is the platform's: the caller links it
# (libz of the NDK, Debian's zlib in the desktop check). No defines: the
# desktop's libspng is built with none that change its header or behaviour.
add_library(strovelle_phone_spng STATIC ${STROVELLE_PINNED_SPNG_DIR}/spng/spng.c)
target_include_directories(strovelle_phone_spng SYSTEM PUBLIC ${STROVELLE_PINNED_SPNG_DIR}/spng)
target_compile_options(strovelle_phone_spng PRIVATE -w)
