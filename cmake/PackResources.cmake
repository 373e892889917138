# Packs a resources folder into a zip archive laid out as an Android
# package's assets: resources/images/x.png becomes assets/images/x.png.
#   cmake -DRESOURCES=resources -DOUT=game.zip -P cmake/PackResources.cmake
if(NOT RESOURCES OR NOT OUT)
  message(FATAL_ERROR "PackResources: give -DRESOURCES=<folder> and -DOUT=<archive.zip>")
endif()
set(stage "${OUT}.stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}/assets")
file(COPY "${RESOURCES}/" DESTINATION "${stage}/assets")
file(REMOVE "${OUT}")
# A fixed time stamp: the same content packs to the same bytes.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${OUT}" --format=zip "--mtime=2000-01-01 00:00:00" assets
  WORKING_DIRECTORY "${stage}"
  RESULT_VARIABLE packed)
file(REMOVE_RECURSE "${stage}")
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "PackResources: could not write ${OUT}")
endif()
