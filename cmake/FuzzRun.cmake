# Runs one fuzz target for a bounded time: cmake -DFUZZER=... -DSEEDS=... -DDICT=... -DWORK=...
# -DSECONDS=... -DRUNS=... -P FuzzRun.cmake. Inputs the run finds go to a fresh corpus folder
# under WORK (never into the seed folder); a failing input is kept under WORK/artifacts.
foreach(var FUZZER SEEDS WORK SECONDS RUNS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "FuzzRun.cmake needs -D${var}=...")
    endif()
endforeach()
if(NOT EXISTS ${FUZZER})
    message(FATAL_ERROR "fuzz target not built: ${FUZZER}")
endif()

file(REMOVE_RECURSE ${WORK}/corpus)
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
set(args
    -max_total_time=${SECONDS}
    -runs=${RUNS}
    -timeout=10
    -rss_limit_mb=2048
    -max_len=4096
    -print_final_stats=1
    -artifact_prefix=${WORK}/artifacts/)
if(DICT AND EXISTS ${DICT})
    list(APPEND args -dict=${DICT})
endif()
execute_process(
    COMMAND ${FUZZER} ${args} ${WORK}/corpus ${SEEDS}
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "fuzz target ${FUZZER} failed (${rc}); the failing input is under ${WORK}/artifacts")
endif()
