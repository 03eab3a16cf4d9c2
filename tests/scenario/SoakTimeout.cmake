# Included by ctest after the soak program's tests were discovered: the whole run may take a while under
# the sanitizers, far past the presets' default time-out. It is the longest entry by far, so it starts
# first (a high cost), and the rest of the suite runs beside it rather than after it.
set_tests_properties(Soak.LevelsInARowEachEndWithinItsBudget PROPERTIES TIMEOUT 3000 COST 10000)
