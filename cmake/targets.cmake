# The precompiled headers hold only the standard library and Qt, so no edit of ours invalidates them. Code below the
# screens gets the one without widgets, which keeps widgets out of the rules.
set(KESTA_CORE_HEADERS
    <algorithm> <array> <deque> <functional> <map> <memory> <optional> <ranges> <set> <span> <variant> <vector>
    <QtCore/QtCore>)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/empty.cpp CONTENT "")

# kesta_precompile(<name> USES <target>... [HEADERS <header>...])
function(kesta_precompile name)
    cmake_parse_arguments(ARG "" "" "USES;HEADERS" ${ARGN})
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/empty.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_USES})
    target_precompile_headers(${name} PRIVATE ${KESTA_CORE_HEADERS} ${ARG_HEADERS})
    # The compiler never writes the same precompiled header twice, so ccache identifies it by this text instead.
    # The header itself holds this checkout's paths, and must not come from the cache.
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")
    file(WRITE ${CMAKE_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx${CMAKE_PCH_EXTENSION}.sum
        "${CMAKE_CXX_COMPILER_VERSION} ${Qt6_VERSION} ${GTest_VERSION} ${KESTA_CORE_HEADERS} ${ARG_HEADERS}")
endfunction()

kesta_precompile(pch_core USES Qt6::Core)
kesta_precompile(pch_widgets USES Qt6::Widgets HEADERS <QtWidgets/QtWidgets>)
kesta_precompile(pch_tests USES Qt6::Widgets GTest::gmock HEADERS <QtWidgets/QtWidgets> <gmock/gmock.h>)

function(kesta_sources variable)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${variable} ${sources} ${CMAKE_BINARY_DIR}/empty.cpp PARENT_SCOPE)
endfunction()

# kesta_library(<name> FOLDERS <folder>... [PCH core|widgets|tests] [USES <target>...] [PRIVATE <target>...])
function(kesta_library name)
    cmake_parse_arguments(ARG "" "PCH" "FOLDERS;USES;PRIVATE" ${ARGN})
    if(NOT ARG_PCH)
        set(ARG_PCH core)
    endif()
    kesta_sources(sources ${ARG_FOLDERS})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_USES} PRIVATE ${ARG_PRIVATE})
    target_precompile_headers(${name} REUSE_FROM pch_${ARG_PCH})
endfunction()

# kesta_module(<name> FOLDER <folder> [USES <module>...])
# Makes <name>_rules (rules/ and reports/, no widgets) and <name>_screens. A module sees only the rules of those it uses.
function(kesta_module name)
    cmake_parse_arguments(ARG "" "FOLDER" "USES" ${ARGN})
    list(TRANSFORM ARG_USES APPEND _rules)
    kesta_library(${name}_rules FOLDERS ${ARG_FOLDER}/rules ${ARG_FOLDER}/reports USES library ${ARG_USES})
    kesta_library(${name}_screens FOLDERS ${ARG_FOLDER}/screens PCH widgets USES ${name}_rules framework)
endfunction()

# kesta_library_module(<name> FOLDER <folder> FOR <library> LINKS <library>...)
# A module of the program's own that hands <library> the functions of the libraries it links, loaded at their first
# use, so that only the module links them. It is built with <library>, into the program's private folder.
function(kesta_library_module name)
    cmake_parse_arguments(ARG "" "FOLDER;FOR" "LINKS" ${ARGN})
    kesta_sources(sources ${ARG_FOLDER})
    add_library(${name} MODULE ${sources})
    target_link_libraries(${name} PRIVATE core ${ARG_LINKS})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${KESTA_PRIVATE_OUTPUT})
    add_dependencies(${ARG_FOR} ${name})
endfunction()

# kesta_program(<name> FOLDER <folder> USES <target>...)
function(kesta_program name)
    cmake_parse_arguments(ARG "" "FOLDER" "USES" ${ARGN})
    kesta_sources(sources ${ARG_FOLDER})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE Qt6::Widgets ${ARG_USES})
    target_precompile_headers(${name} REUSE_FROM pch_widgets)
endfunction()

# kesta_tests(<name> FOLDERS <folder>... USES <target>... [ARGS <argument>...]) makes the test program <name>_tests and
# the test <name>, which runs it with the arguments given.
function(kesta_tests name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;USES;ARGS" ${ARGN})
    kesta_sources(sources ${ARG_FOLDERS})
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE test_main ${ARG_USES})
    target_precompile_headers(${name}_tests REUSE_FROM pch_tests)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1 ${ARG_ARGS})
endfunction()

# kesta_sanitized_timeouts() gives each test of the folder an hour in a build with the sanitizers, whose longest
# entries (the walk, the backup and restore, the refused file calls on a server, the benchmark's smoke run) take longer
# there than the suite's usual bound on an entry.
function(kesta_sanitized_timeouts)
    get_property(entries DIRECTORY PROPERTY TESTS)
    if(KESTA_SANITIZED AND entries)
        set_tests_properties(${entries} PROPERTIES TIMEOUT 3600)
    endif()
endfunction()

# kesta_delivered_files(<target>)
# Compiles every module's layouts and site programs into the target, as :/delivered/<file name>.
function(kesta_delivered_files target)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS *.yaml *.js)
    foreach(file IN LISTS files)
        cmake_path(GET file FILENAME name)
        if(name IN_LIST names)
            message(FATAL_ERROR "Two delivered files are called ${name}")
        endif()
        list(APPEND names ${name})
        set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
    endforeach()
    qt_add_resources(${target} delivered PREFIX /delivered FILES ${files})
endfunction()
