# SPDX-License-Identifier: GPL-3.0-or-later
# Shared build settings for every target of the project.

# Every test that runs a program of ours runs through this: a private home, XDG, runtime and
# temporary folder, and a process group of its own that dies with the test.
set(QELVO_RUN_ISOLATED "${CMAKE_CURRENT_LIST_DIR}/../tests/support/run-isolated")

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
    if(QELVO_FUZZ)
        target_compile_options(${target} PRIVATE ${QELVO_FUZZ_COMPILE_OPTIONS})
        target_link_options(${target} PRIVATE ${QELVO_FUZZ_LINK_OPTIONS})
    endif()
    if(QELVO_PRECOMPILE_QT)
        _qelvo_precompile_qt(${target})
    endif()
endfunction()

# Qt's headers precompiled once per build tree and shared by every target that sees the same
# ones. Parsing them is most of the time of compiling one of our sources, and most targets (every
# test) are a single source, so a header precompiled per target would save nothing.
#
# A target gets the headers of the widest Qt module it sees, counting Qt modules it links
# directly and those its libraries hand on (PUBLIC_LINKS); program code and tests each have their
# own set, as their definitions differ (see above) and GCC uses a precompiled header only under
# the definitions it was made with. A target that sees no Qt module gets none.
set(_qelvo_qt_modules Core Gui Widgets)

# The Qt headers a link item hands to its user, as an index into _qelvo_qt_modules (-1: none).
function(_qelvo_qt_level item out)
    set(level -1)
    if(item MATCHES "^Qt6?::(.+)$")
        set(module "${CMAKE_MATCH_1}")
        if(module MATCHES "Widgets$|^PrintSupport$")
            set(level 2)
        elseif(module MATCHES "^(Gui|Svg|OpenGL)$")
            set(level 1)
        else()
            set(level 0)
        endif()
    elseif(TARGET "${item}")
        get_target_property(_handed "${item}" QELVO_QT_INTERFACE_LEVEL)
        if(_handed)
            set(level ${_handed})
        endif()
    endif()
    set(${out} ${level} PARENT_SCOPE)
endfunction()

function(_qelvo_widest_qt out)
    set(widest -1)
    foreach(_item IN LISTS ARGN)
        _qelvo_qt_level("${_item}" _level)
        if(_level GREATER widest)
            set(widest ${_level})
        endif()
    endforeach()
    set(${out} ${widest} PARENT_SCOPE)
endfunction()

function(_qelvo_precompile_qt target)
    get_target_property(_type ${target} TYPE)
    get_target_property(_links ${target} LINK_LIBRARIES)
    get_target_property(_handed ${target} INTERFACE_LINK_LIBRARIES)
    if(NOT _links)
        set(_links "")
    endif()
    if(NOT _handed)
        set(_handed "")
    endif()
    _qelvo_widest_qt(_level ${_links})
    _qelvo_widest_qt(_interface ${_handed})
    set_target_properties(${target} PROPERTIES QELVO_QT_INTERFACE_LEVEL ${_interface})
    get_target_property(_precompiled ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(_level LESS 0 OR _precompiled OR target MATCHES "^qelvo_pch_")
        return()
    endif()
    get_target_property(_is_test ${target} QELVO_TEST)
    if(_is_test)
        set(_kind test)
    else()
        set(_kind program)
    endif()
    list(GET _qelvo_qt_modules ${_level} _module)
    set(_host qelvo_pch_${_kind}_${_module})
    if(NOT TARGET ${_host})
        set(_source "${CMAKE_BINARY_DIR}/pch/${_host}.cpp")
        file(CONFIGURE OUTPUT "${_source}"
             CONTENT "// The precompiled Qt headers of ${_kind} code that sees Qt${_module}.\n")
        add_library(${_host} OBJECT "${_source}")
        target_link_libraries(${_host} PRIVATE Qt6::${_module})
        set_target_properties(${_host} PROPERTIES AUTOMOC OFF QELVO_TEST "${_is_test}")
        set(_headers "")
        foreach(_index RANGE ${_level})
            list(GET _qelvo_qt_modules ${_index} _name)
            list(APPEND _headers "<Qt${_name}/Qt${_name}>")
        endforeach()
        target_precompile_headers(${_host} PRIVATE ${_headers})
        qelvo_target_defaults(${_host})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${_host})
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
# Every test starts in the program's own language, whatever the desktop of the one running it
# speaks; a test of the English sets its own.
set(QELVO_TEST_LANGUAGE "LANG=C.UTF-8;LANGUAGE=;LC_ALL=;LC_MESSAGES=")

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
    add_test(NAME ${name} COMMAND ${QELVO_RUN_ISOLATED} $<TARGET_FILE:${name}>)
    # Only the test of the launch picture shows it; everything else starts on the screen itself.
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QELVO_SKIP_LAUNCH_SCREEN=1;${QELVO_TEST_LANGUAGE};${ARG_ENVIRONMENT}"
        TIMEOUT 300)
endfunction()

# qelvo_test_uses_web_views(name): the test shows pages in the web view plugin, which it finds
# through QELVO_PLUGIN_DIR and which is built before it.
function(qelvo_test_uses_web_views name)
    target_compile_definitions(${name} PRIVATE QELVO_PLUGIN_DIR="${QELVO_PLUGIN_DIR}")
    add_dependencies(${name} qelvo_webview)
    if(QELVO_SANITIZE)
        # Chromium inside QtWebEngine frees some of its objects with a mismatched size, in
        # code that is not ours; every other check stays on.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
            "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:new_delete_type_mismatch=0")
    endif()
endfunction()
