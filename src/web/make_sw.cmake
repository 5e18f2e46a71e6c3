# Finishes the site (cmake -DOUT=... -DTEMPLATE=... -DPAGE=... -DSCRIPTS=a|b
# -DCONSTANTS=page_constants.js -P this file): once everything else is in OUT,
# gives the build an id from a hash of all of it, of the page's scripts
# (SCRIPTS, split at |), of both templates and of this file, and writes the
# two files that name it: index.html (from PAGE), with the scripts written
# in, which asks for every other file under that id and tells the progress
# bar their sizes, and the service worker sw.js (from TEMPLATE), which keeps
# this build's files in a cache of that name. A change to any of them, the
# page's text alone included, is a new sw.js: a returning player's browser
# installs it, or it would serve the page it keeps for ever.
file(GLOB_RECURSE files RELATIVE ${OUT} ${OUT}/*)
list(REMOVE_ITEM files sw.js index.html)
# gzip's copies are the server's business: the browser unpacks what it fetches.
list(FILTER files EXCLUDE REGEX "\\.gz$")
list(SORT files)

set(digests "")
set(page_files "'index.html'")
set(first_files "")
set(dense_files "")
set(sizes "")
# The program first: it is the longest wait.
set(counted vessurin.wasm vessurin.js)
foreach(f ${files})
  file(SHA256 ${OUT}/${f} d)
  string(APPEND digests "${f} ${d}\n")
  if(f MATCHES "^gfx/2x/")
    list(APPEND dense_files "'${f}'")
  elseif(f MATCHES "^gfx/")
    list(APPEND first_files "'${f}'")
    list(APPEND counted ${f})
  elseif(f MATCHES "^vessurin\\.(js|wasm)$")
    list(APPEND first_files "'${f}'")
  else()
    string(APPEND page_files ", '${f}'")
  endif()
endforeach()
set(inline "")
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
foreach(script ${SCRIPTS})
  file(READ ${script} text)
  string(APPEND inline "${text}\n")
  file(SHA256 ${script} d)
  get_filename_component(name ${script} NAME)
  string(APPEND digests "${name} ${d}\n")
endforeach()
foreach(source ${PAGE} ${TEMPLATE} ${CMAKE_CURRENT_LIST_FILE})
  file(SHA256 ${source} d)
  get_filename_component(name ${source} NAME)
  string(APPEND digests "template ${name} ${d}\n")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 BUILD_ID)

set(counted_names "")
foreach(f ${counted})
  file(SIZE ${OUT}/${f} n)
  list(APPEND sizes "\"${f}\": ${n}")
  list(APPEND counted_names "\"${f}\"")
endforeach()
list(JOIN sizes ", " sizes)
list(JOIN counted_names ", " counted_names)
string(STRIP "${inline}" SCRIPTS_INLINE)
set(SITE "{ \"build\": \"${BUILD_ID}\", \"first\": [${counted_names}], \"sizes\": { ${sizes} } }")
list(JOIN first_files ", " first_files)
list(JOIN dense_files ", " dense_files)
set(PAGE_FILES "[${page_files}]")
set(FIRST_FILES "[${first_files}]")
set(DENSE_FILES "[${dense_files}]")
# The game's size, as the program's headers give it (page_constants.js).
file(READ ${CONSTANTS} constants)
if(NOT constants MATCHES "gameW: ([0-9]+), gameH: ([0-9]+)")
  message(FATAL_ERROR "${CONSTANTS} gives no gameW and gameH")
endif()
set(GAME_W ${CMAKE_MATCH_1})
set(GAME_H ${CMAKE_MATCH_2})
configure_file(${PAGE} ${OUT}/index.html @ONLY)
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
