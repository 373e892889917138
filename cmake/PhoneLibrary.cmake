# The phone's libstrovelle.so: the layers' shared sources with the phone's
# own (StrovelleSources.cmake), the pinned third-party code, the shipped
# library's export list, no undefined symbol and 16 KB pages. The NDK build
# makes it with the NDK's libraries; the desktop build makes the same library
# against Debian's Android headers to check it (tests/phone).
include(${CMAKE_CURRENT_LIST_DIR}/StrovelleSources.cmake)
include(${STROVELLE_ROOT}/android/third_party/ThirdParty.cmake)

# LINK: what stands for the platform's libraries (GLESv2, EGL, android, log,
# and z, which the pinned libspng inflates with).
function(strovelle_add_phone_library target)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  set(map ${STROVELLE_ROOT}/bridge/libstrovelle.map)
  add_library(${target} SHARED ${STROVELLE_ENGINE_SOURCES} ${STROVELLE_ENGINE_ANDROID_SOURCES}
              ${STROVELLE_BRIDGE_SOURCES} ${STROVELLE_GAME_SOURCES} ${STROVELLE_ROOT}/bridge/CHeaders.c)
  target_include_directories(${target} PRIVATE ${STROVELLE_ROOT} ${STROVELLE_ROOT}/Classes
                             ${STROVELLE_ROOT}/android/native)
  # ANDROID is what the NDK's toolchain file defines; content comes from the
  # package's assets, never from a folder of the build machine.
  target_compile_definitions(${target} PRIVATE ANDROID STROVELLE_RESOURCES_DIR="")
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffunction-sections -fdata-sections)
  if(STROVELLE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_link_libraries(${target} PRIVATE strovelle_phone_sqlite strovelle_phone_pugixml strovelle_phone_stb
                        strovelle_phone_spng ${ARG_LINK})
  # Android 15 devices may use 16 KB pages; a library aligned for 4 KB does not load there.
  target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined -Wl,--gc-sections
                      -Wl,-z,max-page-size=16384)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME strovelle LINK_DEPENDS ${map})
endfunction()
