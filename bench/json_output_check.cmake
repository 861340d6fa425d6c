# Run by ctest: one cheap benchmark with "--benchmark_format=json" and "--benchmark_out" must
# print JSON and write JSON, while the console display keeps the program's own header.
# cmake -DBENCH=<kelvra_bench> -DOUT=<file> -P json_output_check.cmake

set(bench_args --benchmark_filter=^BM_CheckoutTotal200Lines$ --benchmark_min_time=0.01)

function(bench_expect_one_run json what)
    string(JSON name ERROR_VARIABLE failure GET "${json}" benchmarks 0 name)
    if(failure OR NOT name STREQUAL "BM_CheckoutTotal200Lines")
        message(FATAL_ERROR "${what} is not the JSON report of the run (${failure}):\n${json}")
    endif()
endfunction()

file(REMOVE "${OUT}")
execute_process(COMMAND "${BENCH}" ${bench_args} --benchmark_format=json
                        "--benchmark_out=${OUT}" --benchmark_out_format=json
                RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "kelvra_bench failed (${status}):\n${printed}")
endif()
bench_expect_one_run("${printed}" "The display")
if(NOT EXISTS "${OUT}")
    message(FATAL_ERROR "--benchmark_out wrote no file")
endif()
file(READ "${OUT}" written)
bench_expect_one_run("${written}" "The --benchmark_out file")

execute_process(COMMAND "${BENCH}" ${bench_args}
                RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT printed MATCHES "Kelvra (was built as DEBUG|build: optimised)"
        OR NOT printed MATCHES "BM_CheckoutTotal200Lines")
    message(FATAL_ERROR "The console display lost its header or its run (${status}):\n${printed}")
endif()
