# The Debian package (`cpack -G DEB`, through scripts/package.sh): what
# `cmake --install` puts under /usr, plus the package's copyright and
# changelog. Its dependencies come from the shared libraries that the program
# and its libraries link (dpkg-shlibdeps); only what is read at run time
# without being linked is named here.

set(VANTELO_PACKAGE_MAINTAINER "Vantelo maintainers <maintainers@vantelo.example>"
  CACHE STRING "The package's Maintainer field")

# The changelog's latest entry names the package's version: a new project
# VERSION needs its own entry.
set(debian_dir ${CMAKE_SOURCE_DIR}/platform/debian)
file(STRINGS ${debian_dir}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^vantelo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "platform/debian/changelog starts with '${changelog_head}': "
    "its latest entry must be for version ${PROJECT_VERSION}")
endif()

# Debian keeps the documents of a package compressed and without a time
# stamp, so that the same sources give the same package.
find_program(VANTELO_GZIP gzip REQUIRED)
set(package_doc ${CMAKE_BINARY_DIR}/package-doc)
file(MAKE_DIRECTORY ${package_doc})
execute_process(COMMAND ${VANTELO_GZIP} -9nc ${debian_dir}/changelog
  OUTPUT_FILE ${package_doc}/changelog.gz
  RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "could not compress platform/debian/changelog: ${gzip_result}")
endif()
install(FILES ${debian_dir}/copyright ${package_doc}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# cpack installs what is built, without building everything first: the
# package's build makes only the program and what it pulls in.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VANTELO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTELO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${VANTELO_SUMMARY}")
# The synopsis is the summary above; CPack indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "O Vantelo acompanha um nobreak ligado ao computador por uma linha serial USB:
lê o seu estado a cada segundo, guarda o histórico, faz testes de bateria,
agenda tarefas, exporta as tabelas em PDF, XLSX e CSV, avisa na tela, por
e-mail, pelo Telegram e num servidor Oberix e, numa falta de energia longa,
desliga o computador e depois o nobreak.")
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, linked by nothing: Qt's own Portuguese texts, and the
# icon theme the icons go into.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, hicolor-icon-theme")
# The passwords of e-mail, Telegram and Oberix need a keyring in the session.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring")
set(CPACK_STRIP_FILES ON)
# Installed as `cmake --install` installs into /usr, with DESTDIR, so that
# the menu entry's Exec line names /usr/bin/vantelo.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
