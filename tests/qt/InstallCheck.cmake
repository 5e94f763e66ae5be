# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Installs the build tree into a scratch prefix and checks the desktop
# integration: the program, its French desktop entry (which asks for the game
# folder), the theme's icons, the manual page and the package's documents.
# cmake -DBUILD_DIR=... -DPREFIX=... -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/zandrel share/applications/zandrel.desktop
        share/icons/hicolor/32x32/apps/zandrel.png share/icons/hicolor/16x16/apps/zandrel.png
        share/man/man1/zandrel.1.gz share/doc/zandrel/copyright share/doc/zandrel/changelog.gz)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
file(READ ${PREFIX}/share/applications/zandrel.desktop entry)
set(entry "\n${entry}")
foreach(line "[Desktop Entry]" "Type=Application" "Name[fr]=Zandrel" "Comment[fr]=Installer un pack de voitures dans TOCA 2, puis lancer le jeu"
        "Exec=zandrel --choose-folder"
        "Icon=zandrel")
    string(FIND "${entry}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks ${line}")
    endif()
endforeach()
# PNG: the width and height sit at bytes 16 to 23.
foreach(size 32 16)
    file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/zandrel.png header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 16 dimensions)
    string(SUBSTRING "${dimensions}" 0 8 w)
    string(SUBSTRING "${dimensions}" 8 8 h)
    math(EXPR w "0x${w}")
    math(EXPR h "0x${h}")
    if(NOT w EQUAL ${size} OR NOT h EQUAL ${size})
        message(FATAL_ERROR "the ${size}x${size} icon is ${w}x${h}")
    endif()
endforeach()
if(VALIDATE)
    execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/zandrel.desktop
        RESULT_VARIABLE result OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
    if(NOT result EQUAL 0 OR complaints MATCHES "error")
        message(FATAL_ERROR "desktop-file-validate: ${complaints}")
    endif()
endif()
# Debian wants its manual pages gzip'd.
file(READ ${PREFIX}/share/man/man1/zandrel.1.gz magic LIMIT 2 HEX)
if(NOT magic STREQUAL "1f8b")
    message(FATAL_ERROR "the manual page is not gzip'd")
endif()
file(REMOVE_RECURSE ${PREFIX})
