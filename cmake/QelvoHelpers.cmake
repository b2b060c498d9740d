# SPDX-License-Identifier: GPL-3.0-or-later
# Shared build settings for every target of the project.

function(qelvo_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(QELVO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_FOREACH QT_USE_QSTRINGBUILDER)
    # Program code spells out every conversion from bytes to text; tests may write plain
    # literals where a QString is expected.
    get_target_property(_is_test ${target} QELVO_TEST)
    if(NOT _is_test)
        target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING)
    endif()
    if(QELVO_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=${QELVO_SANITIZE} -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=${QELVO_SANITIZE})
    endif()
endfunction()

# qelvo_add_library(name [FOLDER folder] SOURCES ... [LINKS ...] [PUBLIC_LINKS ...]): one library
# per folder of src/.
#
# LINKS are what the library's own sources use; they stay private, so a target that links this
# library does not silently gain them. PUBLIC_LINKS are the few that the library's headers need
# and that every user therefore needs too.
#
# The library exposes only its own headers: the include root it hands its users holds
# `<folder>/<header>` links to exactly the headers listed in SOURCES, so `#include "kit/X.h"`
# resolves only for a target that links the library X belongs to, and two libraries may share one
# folder of src/. FOLDER defaults to the folder of the calling CMakeLists.txt.
#
# The folders of src/ are added in dependency order, and a library may link only libraries
# defined before it: kit/ first, then model and store, the screens after, so no folder comes to
# depend on a later one.
function(qelvo_add_library name)
    cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;LINKS;PUBLIC_LINKS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "qelvo_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_FOLDER)
        get_filename_component(ARG_FOLDER "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    endif()
    foreach(_dep IN LISTS ARG_LINKS ARG_PUBLIC_LINKS)
        if(_dep MATCHES "^qelvo_" AND NOT TARGET ${_dep})
            message(FATAL_ERROR "qelvo_add_library(${name}) links ${_dep}, which is not defined yet: "
                                "a library may only use libraries of earlier folders")
        endif()
    endforeach()

    add_library(${name} STATIC ${ARG_SOURCES})

    set(_root "${CMAKE_BINARY_DIR}/include/${name}")
    # Rebuild the links on every configure so a header dropped from SOURCES stops resolving.
    file(REMOVE_RECURSE "${_root}")
    file(MAKE_DIRECTORY "${_root}/${ARG_FOLDER}")
    foreach(_source IN LISTS ARG_SOURCES)
        if(_source MATCHES "\\.h$")
            get_filename_component(_header "${_source}" NAME)
            file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${_source}" "${_root}/${ARG_FOLDER}/${_header}"
                 SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${name} PUBLIC "${_root}")

    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_LINKS})
    qelvo_target_defaults(${name})
endfunction()

# qelvo_add_test(name SOURCES ... LINKS ...): one Qt Test program, registered with CTest and
# run on the offscreen platform.
function(qelvo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LINKS})
    set_target_properties(${name} PROPERTIES QELVO_TEST ON)
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_compile_definitions(${name} PRIVATE
        QELVO_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
        QELVO_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
        QELVO_RESOURCE_DIR="${QELVO_RESOURCE_DIR}")
    qelvo_target_defaults(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT}"
        TIMEOUT 300)
endfunction()
