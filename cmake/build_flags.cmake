# Compiler, debug-information, linker and sanitizer choices. Each was measured (see
# docs/ARCHITECTURE.md, "Build"); the defaults are the fastest build that still debugs.

option(KELVRA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Debug information of Debug builds: "lines" (-g1: file and line of every address, enough for a
# back trace), "full" (-g: variables and types too, for stepping in a debugger) or "none".
set(KELVRA_DEBUG_INFO "lines" CACHE STRING "Debug information: lines, full or none")
set_property(CACHE KELVRA_DEBUG_INFO PROPERTY STRINGS lines full none)
if(KELVRA_DEBUG_INFO STREQUAL "full")
    set(CMAKE_CXX_FLAGS_DEBUG "-g")
elseif(KELVRA_DEBUG_INFO STREQUAL "lines")
    set(CMAKE_CXX_FLAGS_DEBUG "-g1")
elseif(KELVRA_DEBUG_INFO STREQUAL "none")
    set(CMAKE_CXX_FLAGS_DEBUG "")
else()
    message(FATAL_ERROR "KELVRA_DEBUG_INFO must be lines, full or none, not '${KELVRA_DEBUG_INFO}'")
endif()

# Paths in debug information and __FILE__ relative to the source root: the same commit built in
# another folder gives the same objects, so ccache hits there too.
if(NOT KELVRA_DEBUG_INFO STREQUAL "full")
    add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
endif()

# The fastest linker installed: mold, then lld, then the system default.
set(KELVRA_LINKER "auto" CACHE STRING "Linker: auto, mold, lld or default")
set(kelvra_linker "${KELVRA_LINKER}")
if(kelvra_linker STREQUAL "auto")
    find_program(KELVRA_MOLD mold)
    find_program(KELVRA_LLD ld.lld)
    if(KELVRA_MOLD)
        set(kelvra_linker mold)
    elseif(KELVRA_LLD)
        set(kelvra_linker lld)
    else()
        set(kelvra_linker default)
    endif()
endif()
if(NOT kelvra_linker STREQUAL "default")
    add_link_options("-fuse-ld=${kelvra_linker}")
endif()
# Symbols bound when the program loads, not at each function's first call: the first screen
# calls thousands of them for the first time, and their lookups held up the GUI thread.
add_link_options("LINKER:-z,now")
message(STATUS "Kelvra: linker ${kelvra_linker}, debug information ${KELVRA_DEBUG_INFO}, "
    "unity ${KELVRA_UNITY_BUILD} (batch ${KELVRA_UNITY_BATCH}), sanitizers ${KELVRA_SANITIZE}")

# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build, tests included.
if(KELVRA_SANITIZE)
    # gcc's "undefined" leaves out float-cast-overflow (a real too large for its integer).
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
    # No check of each pointer for null and alignment before its use: AddressSanitizer reports
    # a dereference of null itself (a fault in the unmapped first pages, with its stack), and
    # x86 reads misaligned values as it reads aligned ones. The two together were a sixth of
    # a sanitized batch's compile time and over a quarter of its memory.
    add_compile_options(-fno-sanitize=alignment,null)
    add_link_options(-fno-sanitize=alignment,null)
    # clang's "function" check (a call through a pointer of another function type; gcc has no
    # such check) fails to assemble with coroutines in clang 14: "Cannot represent a difference
    # across sections".
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options(-fno-sanitize=function)
        add_link_options(-fno-sanitize=function)
    endif()
    add_compile_definitions(KELVRA_SANITIZE_BUILD)
endif()
