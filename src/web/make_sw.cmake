# Writes OUT/sw.js from TEMPLATE (cmake -DOUT=... -DTEMPLATE=... -P this
# file): the list of files the service worker keeps, every file in OUT but
# itself, and a cache name from a hash of their contents, so that any change
# to the build makes a new cache that replaces the old one.
file(GLOB_RECURSE files RELATIVE ${OUT} ${OUT}/*)
list(REMOVE_ITEM files sw.js)
# gzip's copies are the server's business: the browser unpacks what it fetches.
list(FILTER files EXCLUDE REGEX "\\.gz$")
list(SORT files)
set(digests "")
set(quoted "'./'")
foreach(f ${files})
  file(SHA256 ${OUT}/${f} d)
  string(APPEND digests "${f} ${d}\n")
  string(APPEND quoted ", '${f}'")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 BUILD_HASH)
set(CACHED_FILES "[${quoted}]")
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
