# Included by ctest after the soak program's tests were discovered: the whole run may take a while under
# the sanitizers, far past the presets' default time-out.
set_tests_properties(Soak.LevelsInARowEachEndWithinItsBudget PROPERTIES TIMEOUT 3000)
