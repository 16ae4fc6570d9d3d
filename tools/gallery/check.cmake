# Fills a sample site and shows every screen and layout on it; the pictures stay in OUT for a look.
# Both work on the 15th of this month, so that this month's reports have days before it and after it.
file(REMOVE_RECURSE ${OUT})
string(TIMESTAMP day "%Y-%m-15")
execute_process(COMMAND ${SAMPLE} --folder ${OUT}/site --members 200 --today ${day} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GALLERY} --folder ${OUT}/site --out ${OUT} --today ${day} COMMAND_ERROR_IS_FATAL ANY)
