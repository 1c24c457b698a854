# Compiler settings, and the three ways in which a folder becomes a target.

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    message(FATAL_ERROR "g++ before 13 miscompiles coroutines. Use a preset, which picks clang 16.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

# Contraction is off so that battle arithmetic rounds the same on every processor.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Werror -ffp-contract=off)
add_link_options(-fuse-ld=lld-16)
include_directories(src tools)

option(DUSKFALL_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(DUSKFALL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Every source under `folder` but its main.cpp.
# EXCLUDE names sources of the folder that another library holds.
function(add_folder_library name folder)
    cmake_parse_arguments(PARSE_ARGV 2 library "" "" "EXCLUDE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(excluded ${library_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${excluded})
    endforeach()
    if(NOT sources)
        file(CONFIGURE OUTPUT ${name}_empty.cpp CONTENT "")
        set(sources ${CMAKE_BINARY_DIR}/${name}_empty.cpp)
    endif()
    add_library(${name} OBJECT ${sources})
    target_precompile_headers(${name} PRIVATE src/precompiled.h)
endfunction()

function(add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 program "" "" "SOURCES;LIBRARIES")
    # Only patterns are searched for: a plain name would also match its namesakes in subfolders.
    if(program_SOURCES MATCHES "\\*")
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${program_SOURCES})
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${program_SOURCES})
    endif()
    if(sources)
        add_executable(${name} ${sources})
        target_link_libraries(${name} PRIVATE ${program_LIBRARIES})
    endif()
endfunction()

function(add_tests name)
    add_program(${name} ${ARGN})
    target_include_directories(${name} PRIVATE tests)
    target_link_libraries(${name} PRIVATE GTest::gmock GTest::gtest_main)
    # Where Mesa keeps its software renderer on a multiarch system; see tests/support/engine/system_leaks.cpp.
    if(CMAKE_LIBRARY_ARCHITECTURE)
        target_compile_definitions(${name} PRIVATE
            DUSKFALL_SOFTWARE_RENDERER="/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri/swrast_dri.so")
    endif()
    target_precompile_headers(${name} PRIVATE src/precompiled.h <gmock/gmock.h>)
    gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
