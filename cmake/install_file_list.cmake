# Runs at the end of `cmake --install`: writes the files installed so far,
# one a line, to <prefix>/share/vantelo/installed_files.txt (listing itself
# last), whole or not at all.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(list_file "$ENV{DESTDIR}${prefix}/share/vantelo/installed_files.txt")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${list_file}")
list(REMOVE_DUPLICATES CMAKE_INSTALL_MANIFEST_FILES)
string(REPLACE ";" "\n" lines "${CMAKE_INSTALL_MANIFEST_FILES}")
message(STATUS "Installing: ${list_file}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${prefix}/share/vantelo")
file(WRITE "${list_file}.part" "${lines}\n")
file(RENAME "${list_file}.part" "${list_file}")
