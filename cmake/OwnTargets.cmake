# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# What Zandrel's own targets share: strict warnings and include roots that
# follow the layers.
# On Windows, for a smaller Zandrel.exe: local statics are made without a
# lock, as the programs' code runs on one thread (the drive-label threads
# touch none), and no type information is kept beyond what exceptions need,
# as nothing asks a type (no dynamic_cast, no typeid).

# The source tree's root, also when the fuzzing project includes this file.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH ZANDREL_SOURCE_DIR)

# Linked PRIVATE by every target of our own, so the test framework built
# from its sources keeps its own flags.
add_library(zandrel_warnings INTERFACE)
target_compile_options(zandrel_warnings INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
        -Wcast-align -Wconversion -Wsign-conversion -Wold-style-cast -Wformat=2 -Wimplicit-fallthrough>
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<BOOL:${ZANDREL_WERROR}>>:-Werror>
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<BOOL:${WIN32}>>:-fno-threadsafe-statics -fno-rtti>)

# zandrel_include_root(<target> <folder> [HEADERS <header>...])
# Gives <target> (PUBLIC) an include root of its own in the build tree, made
# once at configure time, where only <folder> is found under its own name:
# a link to the whole folder, or with HEADERS one link per listed header
# (for ui/, whose toolkit folders are layers above it). A target that does
# not link <target> has no such root, so a lower layer that includes
# "<folder>/..." fails with "No such file or directory".
function(zandrel_include_root target folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "HEADERS")
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${root})
    if(arg_HEADERS)
        file(MAKE_DIRECTORY ${root}/${folder})
        foreach(header IN LISTS arg_HEADERS)
            file(CREATE_LINK ${ZANDREL_SOURCE_DIR}/${folder}/${header} ${root}/${folder}/${header} SYMBOLIC)
        endforeach()
    else()
        cmake_path(GET folder PARENT_PATH parent)
        file(MAKE_DIRECTORY ${root}/${parent})
        file(CREATE_LINK ${ZANDREL_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
