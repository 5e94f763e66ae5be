# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Read by cpack as it starts. CPack's Debian generator, when it cannot run
# dpkg-shlibdeps (dpkg-dev) or `file`, only warns and writes a package that
# names none of the libraries the program needs: a package that installs
# and then cannot start. Refuse to build one.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(ZANDREL_DPKG_SHLIBDEPS dpkg-shlibdeps)
    find_program(ZANDREL_FILE_COMMAND file)
    if(NOT ZANDREL_DPKG_SHLIBDEPS OR NOT ZANDREL_FILE_COMMAND)
        message(FATAL_ERROR "The package's dependencies are read off the program by dpkg-shlibdeps and file, "
                            "which are missing: apt-get install dpkg-dev file (scripts/package installs them).")
    endif()
endif()
