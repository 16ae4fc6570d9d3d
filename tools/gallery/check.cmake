# Fills a sample site and shows every screen and layout on it; the pictures stay in OUT for a look.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${SAMPLE} --folder ${OUT}/site --members 200 COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GALLERY} --folder ${OUT}/site --out ${OUT} COMMAND_ERROR_IS_FATAL ANY)
