# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# What every target of Zandrel's own gets, and nothing from outside (the
# test framework keeps its own flags): strict warnings, errors when
# ZANDREL_WERROR is on, and include paths that follow the layers.
# On Windows, for a smaller Zandrel.exe: local statics are made without a
# lock, as the programs' code runs on one thread (the drive-label threads
# touch none); and no type information is kept beyond what exceptions need,
# as nothing asks a type (no dynamic_cast, no typeid).

set(ZANDREL_WARNINGS
    -Wall -Wextra -Wpedantic
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
    -Wconversion -Wsign-conversion -Wold-style-cast
    -Wformat=2 -Wimplicit-fallthrough)

# Gives the warnings to every compiled target defined in a folder of the
# source tree, and in the folders below it; called once, at the end of the
# top level, so a target added anywhere later needs nothing of its own.
function(zandrel_own_target_warnings)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
                target_compile_options(${target} PRIVATE
                    $<$<COMPILE_LANGUAGE:CXX>:${ZANDREL_WARNINGS}>
                    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<BOOL:${WIN32}>>:-fno-threadsafe-statics -fno-rtti>
                    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<BOOL:${ZANDREL_WERROR}>>:-Werror>)
            endif()
        endforeach()
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        foreach(subfolder IN LISTS subfolders)
            cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subfolder}" NORMALIZE ours)
            if(ours)
                list(APPEND folders ${subfolder})
            endif()
        endforeach()
    endwhile()
endfunction()

# Each layer is found on the include path by its own name and by nothing
# else: a library's include root is a folder of the build tree that holds
# only a link to the library's own folder (platform/, core/, ...), so
# "core/PackList.h" is found by core and what is built on it, and a lower
# layer that names it fails to compile. Sub-folders that are libraries of
# their own (ui/qt, ui/win32) are left out of their parent's link: the
# parent's files are linked one by one instead, looked for again at every
# build so that a new file is seen at once.
#   zandrel_layer_include_root(<target> [EXCEPT <sub-folder>...])
function(zandrel_layer_include_root target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCEPT")
    file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    set(link ${root}/${layer})
    file(REMOVE_RECURSE ${root})
    if(NOT arg_EXCEPT)
        cmake_path(GET link PARENT_PATH parent)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
    else()
        file(MAKE_DIRECTORY ${link})
        file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/*)
        list(REMOVE_ITEM entries ${arg_EXCEPT})
        foreach(entry IN LISTS entries)
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${entry} ${link}/${entry} SYMBOLIC)
        endforeach()
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
