# Runs kit-demo once and checks its exit status and output.
#   cmake -DDEMO=... -DARGS="a|b" -DEXIT=0 [-DOUT=regex] [-DERR=regex] -P run_kit_demo.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${DEMO} ${args}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL EXIT)
    message(FATAL_ERROR "kit-demo exited with ${status}, not ${EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED OUT AND NOT out MATCHES "${OUT}")
    message(FATAL_ERROR "stdout does not match ${OUT}:\n${out}")
endif()
if(DEFINED ERR AND NOT err MATCHES "${ERR}")
    message(FATAL_ERROR "stderr does not match ${ERR}:\n${err}")
endif()
