# A small run of every case on new sites, which shows that the benchmark still drives the screens; on PostgreSQL too
# when the tests have a server.
set(engines "")
if(DEFINED ENV{KESTA_TEST_POSTGRES})
    list(APPEND engines $ENV{KESTA_TEST_POSTGRES})
endif()
foreach(server "" ${engines})
    file(REMOVE_RECURSE ${FOLDER})
    execute_process(COMMAND ${BENCH} --folder ${FOLDER} --database "${server}" --members 400 --small 100 --runs 1
        --turns 1 RESULT_VARIABLE failed)
    file(REMOVE_RECURSE ${FOLDER})
    if(failed)
        message(FATAL_ERROR "kesta-bench failed ${server}")
    endif()
endforeach()
