# SPDX-License-Identifier: MIT
# cpack-config.cmake: read by cpack before it installs the tree it packages.
# A game's programs go to /usr/games in a Debian package: the install rules
# read this (cmake/ZorvantaInstall.cmake).
set(ENV{ZORVANTA_PROGRAMS_DIR} games)
