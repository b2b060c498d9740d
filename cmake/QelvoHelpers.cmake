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

# qelvo_add_library(name SOURCES ... LINKS ...): one library per folder of src/.
function(qelvo_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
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
        QELVO_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    qelvo_target_defaults(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT}"
        TIMEOUT 300)
endfunction()
