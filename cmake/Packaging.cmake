# SPDX-License-Identifier: MIT
# `cpack -G DEB` in the build folder makes the Debian package of what the
# install rules install, under /usr. Its library dependencies come from
# dpkg-shlibdeps; the rest follows Debian's conventions (lower-case name,
# section, the project's version). The desktop, icon and MIME caches are
# refreshed by the triggers of Debian's own packages, so no maintainer
# scripts are needed.

set(CPACK_PACKAGE_NAME quadrivel)
set(CPACK_PACKAGE_VENDOR "Quadrivel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "strategic portfolio analysis with bubble charts")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quadrivel leads a planner through a strategic portfolio analysis: up to ten\n"
  "business units, brands or markets are rated on market-attractiveness and\n"
  "competitive-position criteria, weighted directly or by pairwise comparison,\n"
  "and shown in a results table and a bubble chart that can overlay several\n"
  "analyses. Results and chart can be printed, and each analysis is kept in a\n"
  "small text data file (.qdv).")
# A placeholder address that lintian accepts; whoever publishes the package
# sets their own with -DCPACK_PACKAGE_CONTACT="Name <address>". The
# changelog's entries (data/changelog.Debian) name the same placeholder.
set(QUADRIVEL_MAINTAINER_PLACEHOLDER "Quadrivel developers <quadrivel@example.org>")
set(CPACK_PACKAGE_CONTACT "${QUADRIVEL_MAINTAINER_PLACEHOLDER}"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time, where dpkg-shlibdeps cannot see
# them; without them no window opens.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's Wayland platform plugin, so that a Wayland desktop runs the program
# natively rather than through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quadrivel.github.io/)

set(CPACK_GENERATOR DEB)
include(CPack)
