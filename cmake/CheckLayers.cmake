# Checks the include order of the layers under ROOT/src: a file of a layer
# includes only headers of its own layer and of the layers below it, and
# settings and sitedb include no Qt. Each offending include is printed with
# its file; any of them fails the check.
#   cmake -DROOT=<folder holding src> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

set(layers settings sitedb platform modem ui app)
set(qt_free settings sitedb)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(faults 0)
foreach(layer IN LISTS layers)
  list(FIND layers ${layer} rank)
  file(GLOB files ${ROOT}/src/${layer}/*.h ${ROOT}/src/${layer}/*.cpp ${ROOT}/src/${layer}/*.h.in)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name ${ROOT} ${file})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "include[ \t]*\"(([A-Za-z0-9_]+)/[^\"]*)\"")
        set(header ${CMAKE_MATCH_1})
        list(FIND layers ${CMAKE_MATCH_2} included_rank)
        if(included_rank GREATER rank)
          message("${name}: ${layer} includes ${header}, of a layer above it")
          math(EXPR faults "${faults} + 1")
        endif()
      elseif(line MATCHES "include[ \t]*<(Q[A-Za-z]*|qt[^>]*)>" AND layer IN_LIST qt_free)
        message("${name}: ${layer} includes <${CMAKE_MATCH_1}>, but uses no Qt")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the order of the layers")
endif()
message("The layers include only the layers below them.")
