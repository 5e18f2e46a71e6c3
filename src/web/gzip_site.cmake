# Writes FILE.gz beside FILE (cmake -DFILE=... -P this file), gzip -9 without
# a name or a time in it, so that the same file always packs to the same
# bytes. scripts/serve-web.py, like a static host, sends it to browsers that
# take gzip; the service worker neither lists nor keeps it.
execute_process(COMMAND gzip -9 -n -c ${FILE}
  OUTPUT_FILE ${FILE}.gz.tmp RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${FILE}.gz.tmp)
  message(FATAL_ERROR "gzip ${FILE} failed: ${failed}")
endif()
file(RENAME ${FILE}.gz.tmp ${FILE}.gz)
