# Unity (jumbo) build: a target's .cpp files are compiled a batch at a time, each batch one
# generated file that includes its members. The cost of a translation unit here is the headers
# (Qt, nlohmann, QCoro) and their template instantiations, not our lines, so fewer, larger units
# cost several times less CPU.
#
# The generated files include their members relative to the source root ("app/data/x.cpp"),
# so the same commit gives the same text in every clone and ccache hits across folders. A target
# that names its include root (app_core's shows only the core side of app/; app/ for app_ui;
# tests/ for the tests) has its batches include "data/x.cpp" through that root instead, and the
# source root stays off its include path, so "app/ui_common/..." does not compile there either.
# A batch is cut when it is full — a dozen files, or KELVRA_UNITY_BATCH_KB kilobytes of source,
# since a long test file with many cases costs as much as several small sources and a batch of
# twelve of them took 40 s on two cores — and at the start of a new area (a path's folders, the
# first three at most: app/data/api) once it is half full, so adding a file reshuffles mostly
# its own area's batches while small areas share one. Sizes are the files' own, the same in
# every clone, so every clone cuts the same batches.
#
# A source with the property SKIP_UNITY_BUILD_INCLUSION (its own compile definitions) is
# compiled alone. KELVRA_UNITY_BUILD=OFF compiles every file alone, which finds a file that
# forgets an include.

option(KELVRA_UNITY_BUILD "Compile sources in batches (unity build)" ON)
set(KELVRA_UNITY_BATCH "12" CACHE STRING "Source files per unity batch")
set(KELVRA_UNITY_BATCH_KB "96" CACHE STRING "Kilobytes of source per unity batch")
# Test sources cost more per kilobyte (each case instantiates GoogleTest's templates).
set(KELVRA_UNITY_TEST_BATCH_KB "72" CACHE STRING "Kilobytes of test source per unity batch")

# kelvra_unity(<target> [ROOT <dir>] [KB <kilobytes>]): <dir> is an include root of the target
# that mirrors the target's source folder; <kilobytes> the batch size instead of
# KELVRA_UNITY_BATCH_KB.
function(kelvra_unity target)
    cmake_parse_arguments(PARSE_ARGV 1 unity "" "ROOT;KB" "")
    if(NOT unity_KB)
        set(unity_KB "${KELVRA_UNITY_BATCH_KB}")
    endif()
    if(NOT KELVRA_UNITY_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(members)
    foreach(src IN LISTS sources)
        if(NOT src MATCHES "\\.cpp$")
            continue()
        endif()
        if(NOT IS_ABSOLUTE "${src}")
            set(src "${source_dir}/${src}")
        endif()
        get_source_file_property(skip "${src}" SKIP_UNITY_BUILD_INCLUSION)
        if(skip)
            continue()
        endif()
        list(APPEND members "${src}")
    endforeach()
    list(SORT members)

    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}")
    set(batch_files)
    set(area "")
    set(count 0)
    set(bytes 0)
    set(index 0)
    set(content "")
    math(EXPR half "(${KELVRA_UNITY_BATCH} + 1) / 2")
    math(EXPR max_bytes "${unity_KB} * 1000")
    math(EXPR half_bytes "${max_bytes} / 2")
    foreach(src IN LISTS members)
        file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
        get_filename_component(src_area "${rel}" DIRECTORY)
        string(REGEX MATCH "^[^/]+(/[^/]+)?(/[^/]+)?" src_area "${src_area}")
        file(SIZE "${src}" src_bytes)
        math(EXPR next_bytes "${bytes} + ${src_bytes}")
        if(count GREATER 0 AND (count GREATER_EQUAL KELVRA_UNITY_BATCH
                OR next_bytes GREATER max_bytes
                OR ((count GREATER_EQUAL half OR bytes GREATER_EQUAL half_bytes)
                    AND NOT src_area STREQUAL area)))
            _kelvra_unity_write("${out_dir}" ${index} "${content}" batch_files)
            math(EXPR index "${index} + 1")
            set(count 0)
            set(bytes 0)
            set(content "")
        endif()
        math(EXPR bytes "${bytes} + ${src_bytes}")
        set(area "${src_area}")
        if(unity_ROOT)
            file(RELATIVE_PATH rel "${source_dir}" "${src}")
        endif()
        string(APPEND content "#include \"${rel}\"\n")
        math(EXPR count "${count} + 1")
    endforeach()
    if(count GREATER 0)
        _kelvra_unity_write("${out_dir}" ${index} "${content}" batch_files)
    endif()

    # Batches left from a larger source list would otherwise stay on disk, unused but stale.
    file(GLOB old_batches "${out_dir}/*.cpp")
    foreach(old IN LISTS old_batches)
        if(NOT old IN_LIST batch_files)
            file(REMOVE "${old}")
        endif()
    endforeach()

    set_source_files_properties(${members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batch_files})
    # A member's anonymous types are in an included file now; GCC warns about every template
    # that sees one, though the batch is still one translation unit.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(unity_ROOT)
        target_include_directories(${target} PRIVATE "${unity_ROOT}")
    else()
        target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
    endif()
endfunction()

function(_kelvra_unity_write dir index content out_list)
    if(index LESS 10)
        set(index "0${index}")
    endif()
    set(file "${dir}/batch_${index}.cpp")
    # Written only when it changes, so a configure rebuilds nothing that did not change.
    file(CONFIGURE OUTPUT "${file}" CONTENT "// Generated by cmake/unity.cmake.\n${content}" @ONLY)
    set(list ${${out_list}})
    list(APPEND list "${file}")
    set(${out_list} ${list} PARENT_SCOPE)
endfunction()

# Precompiled headers: even a unity batch spent a third of its compile on Qt's, the JSON type's
# and QCoro's headers, parsed afresh in each of some 380 batches; with them the build's compile
# steps add up to a third less. The compiler launcher (cmake/compile_step.sh) gives each header
# a digest of its inputs that ccache hashes instead, so another clone still hits the cache.
option(KELVRA_PCH "Precompiled headers" ON)
# clang is handed the header as gcc is, by a plain -include that finds the .pch beside it: ccache
# makes that path relative to the source root, where cmake's "-Xclang -include" kept this
# clone's full path in every compile's hash.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
endif()

# kelvra_precompile_headers(<target> <header> | REUSE_FROM <other>)
function(kelvra_precompile_headers target)
    if(NOT KELVRA_PCH)
        return()
    endif()
    if(ARGV1 STREQUAL "REUSE_FROM")
        target_precompile_headers(${target} REUSE_FROM ${ARGV2})
    else()
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
    # No build time in the header, so an unchanged one is the same file (ccache's advice).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
endfunction()
