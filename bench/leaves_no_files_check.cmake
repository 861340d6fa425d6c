# Run by ctest: a benchmark keeps its data for the whole run (catalogues of up to a million
# products, files of gigabytes), so whatever it made in the temporary folder must be gone when
# the run ends.
# cmake -DBENCH=<kelvra_bench> -DTEMP=<empty folder> -P leaves_no_files_check.cmake

# Qt's own runtime folder, which it keeps under the temporary folder when the session has none,
# is kept apart.
set(runtime "${TEMP}-runtime")
file(REMOVE_RECURSE "${TEMP}" "${runtime}")
file(MAKE_DIRECTORY "${TEMP}" "${runtime}")
file(CHMOD "${runtime}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${TEMP}" "XDG_RUNTIME_DIR=${runtime}"
                        "${BENCH}"
                        "--benchmark_filter=^BM_CatalogueFullyLoaded/10000/"
                RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE failed)
if(NOT status EQUAL 0 OR NOT printed MATCHES "BM_CatalogueFullyLoaded/10000/")
    message(FATAL_ERROR "kelvra_bench failed (${status}):\n${printed}\n${failed}")
endif()
file(GLOB left "${TEMP}/*")
if(left)
    message(FATAL_ERROR "The run left files behind: ${left}")
endif()
file(REMOVE_RECURSE "${TEMP}" "${runtime}")
