# Runs at the end of `cmake --install`: writes the files installed so far,
# one a line, to installed_files.txt in the program's library folder
# (<prefix>/lib/vantelo, listing itself last), whole or not at all. It is kept
# beside the libraries, not under share/: with the prefix ~/.local, share/vantelo
# is the user's data folder, which the user may delete.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(list_dir "$ENV{DESTDIR}${prefix}/${VANTELO_INSTALL_LIBDIR}")
set(list_file "${list_dir}/installed_files.txt")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${list_file}")
list(REMOVE_DUPLICATES CMAKE_INSTALL_MANIFEST_FILES)
string(REPLACE ";" "\n" lines "${CMAKE_INSTALL_MANIFEST_FILES}")
message(STATUS "Installing: ${list_file}")
file(MAKE_DIRECTORY "${list_dir}")
file(WRITE "${list_file}.part" "${lines}\n")
file(RENAME "${list_file}.part" "${list_file}")
