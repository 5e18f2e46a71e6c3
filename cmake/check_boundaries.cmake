# Run by the test build.boundaries (cmake -DSRC=<src folder> -P this file):
# the core and the web back end must reach the machine only through the
# seam, so none of their files may include an SDL header. Linking keeps SDL
# out of the core's symbols; this keeps it out of its source, where a header
# found on the system include path would otherwise compile unnoticed.
foreach(folder game board scene render platform pictures present web)
  file(GLOB_RECURSE files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2/)?SDL")
    if(hits)
      list(APPEND offenders "${file}: ${hits}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "SDL included outside src/sdl/:\n  ${text}")
endif()
