# The determinism check of battle-sim over a matrix of fixtures and seeds. Each case gives two
# lines, which equal the checked-in goldens (UPDATE=ON rewrites them instead):
# - the battle to its end view, the same when run twice in one process, with the recording view,
#   at 30 frames a second, and with the next case's battle stepped beside it in the same process
#   (whose line must then be that case's own);
# - "pass": the battle run with the pass command, the same as the battle stepped tick by tick with
#   the auto-skill switch on for as many ticks as the pass run took.
# QUICK=ON runs each case once and the pass run once, and compares only with the goldens (the
# check of another build of battle-sim against the goldens of this one).
#   cmake -DSIM=... -DROOT=... -DFIXTURES=dir -DCASES="name:seed,..." -DGOLDEN=file
#         [-DUPDATE=ON] [-DQUICK=ON] -P determinism.cmake

if(NOT EXISTS ${SIM})
    message(STATUS "${SIM}: battle-sim not built: skipped")
    return()
endif()

# Runs battle-sim on one case with extra arguments; out is its standard output, one line a
# battle.
function(sim out name seed)
    execute_process(COMMAND ${SIM} --root ${ROOT} --battle ${FIXTURES}/${name}.json --seed ${seed}
            ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${name} seed ${seed} ${ARGN}: exit ${status}\n${err}")
    endif()
    string(STRIP "${text}" text)
    string(REPLACE "\n" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(expect_line what line expected)
    if(NOT line STREQUAL expected)
        message(FATAL_ERROR "${what}: ${line}\n  differs from ${expected}")
    endif()
endfunction()

string(REPLACE "," ";" cases "${CASES}")
list(LENGTH cases count)
set(lines "")
set(index 0)
foreach(c IN LISTS cases)
    string(REPLACE ":" ";" parts "${c}")
    list(GET parts 0 name)
    list(GET parts 1 seed)
    sim(first ${name} ${seed})
    if(NOT QUICK)
        foreach(variant "--runs;2" "--view;recording" "--fps;30")
            sim(outs ${name} ${seed} ${variant})
            foreach(line IN LISTS outs)
                expect_line("${name} seed ${seed} ${variant}" "${line}" "${first}")
            endforeach()
        endforeach()
        math(EXPR next "(${index} + 1) % ${count}")
        list(GET cases ${next} other)
        string(REPLACE ":" ";" other "${other}")
        list(GET other 0 otherName)
        list(GET other 1 otherSeed)
        sim(outs ${name} ${seed} --beside ${FIXTURES}/${otherName}.json --beside-seed ${otherSeed})
        list(GET outs 0 line)
        expect_line("${name} seed ${seed} beside ${otherName} seed ${otherSeed}" "${line}" "${first}")
        list(GET outs 1 line)
        set(beside_${next} "${line}")
        set(besideOf_${next} "${name} seed ${seed}")
    endif()
    set(first_${index} "${first}")
    string(APPEND lines "${name} ${seed} ${first}\n")

    sim(pass ${name} ${seed} --pass)
    if(NOT QUICK)
        if(NOT pass MATCHES "\"ticks\":([0-9]+)")
            message(FATAL_ERROR "${name} seed ${seed} --pass: no ticks in ${pass}")
        endif()
        sim(stepped ${name} ${seed} --auto --ticks ${CMAKE_MATCH_1})
        expect_line("${name} seed ${seed} stepped with --auto for the pass run's ticks" "${stepped}"
            "${pass}")
    endif()
    string(APPEND lines "${name} ${seed} pass ${pass}\n")
    math(EXPR index "${index} + 1")
endforeach()
if(NOT QUICK)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        list(GET cases ${i} c)
        expect_line("${c} beside ${besideOf_${i}}" "${beside_${i}}" "${first_${i}}")
    endforeach()
endif()

if(UPDATE)
    file(WRITE ${GOLDEN} "${lines}")
    message(STATUS "wrote ${GOLDEN}")
    return()
endif()
file(READ ${GOLDEN} golden)
if(NOT golden STREQUAL lines)
    message(FATAL_ERROR "digests differ from ${GOLDEN}\nnow:\n${lines}golden:\n${golden}")
endif()
