# A small run of every case on a new site, which shows that the benchmark still drives the screens.
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${BENCH} --folder ${FOLDER} --members 400 --small 100 --runs 1 RESULT_VARIABLE failed)
file(REMOVE_RECURSE ${FOLDER})
if(failed)
    message(FATAL_ERROR "kesta-bench failed")
endif()
