# Runs at install time (`cmake --install`, prefix and DESTDIR known): writes
# the menu entry with the installed program's path on its Exec line.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/${VANTELO_INSTALL_BINDIR}/vantelo")

# One quoted argument: inside the quotes \ " ` $ take a backslash, the string
# value escapes every backslash once more, and % is doubled (no field code).
set(exec "${program}")
string(REPLACE [[\]] [[\\]] exec "${exec}")
string(REPLACE [["]] [[\"]] exec "${exec}")
string(REPLACE [[`]] [[\`]] exec "${exec}")
string(REPLACE [[$]] [[\$]] exec "${exec}")
string(REPLACE [[\]] [[\\]] exec "${exec}")
string(REPLACE [[%]] [[%%]] exec "${exec}")
set(VANTELO_EXEC "\"${exec}\"")

set(entry "$ENV{DESTDIR}${prefix}/${VANTELO_INSTALL_DATADIR}/applications/vantelo.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${VANTELO_MENU_ENTRY_TEMPLATE}" "${entry}" @ONLY)
file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
