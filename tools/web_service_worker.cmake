# cmake -DSITE=DIR -DTEMPLATE=FILE -P web_service_worker.cmake
#
# Writes DIR/service_worker.js from TEMPLATE: @FILES@ becomes the list of the site's files
# (every file in DIR but the worker itself, and "./" for the start page), @VERSION@ a hash
# of their names and contents. The file is rewritten only when that changes, so a browser
# sees a new worker exactly when the site is new.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files service_worker.js)
list(SORT files)
set(listing "")
set(FILES "\"./\"")
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND listing "${name} ${hash}\n")
  string(APPEND FILES ",\n  \"${name}\"")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING ${version} 0 16 VERSION)
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
