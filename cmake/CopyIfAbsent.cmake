# cmake -DSOURCE=<file> -DDEST_DIR=<folder> -P CopyIfAbsent.cmake
# The settings file in the run folder is the user's own once it exists:
# a rebuild never overwrites it.
get_filename_component(name "${SOURCE}" NAME)
if(NOT EXISTS "${DEST_DIR}/${name}")
  file(COPY "${SOURCE}" DESTINATION "${DEST_DIR}")
endif()
