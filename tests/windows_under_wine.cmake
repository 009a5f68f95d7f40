# The Windows build's tests, run under Wine from the Linux build's CTest.
# ./test builds the windows preset first; QIDUO_WINDOWS_BUILD_DIR points at it.
set(QIDUO_WINDOWS_BUILD_DIR "${CMAKE_SOURCE_DIR}/build/windows" CACHE PATH
    "Build tree of the windows preset whose programs are tested under Wine")
set(QIDUO_WINE_RUN ${CMAKE_SOURCE_DIR}/tests/support/wine-run.sh)

add_test(NAME windows.unit_tests
         COMMAND ${QIDUO_WINE_RUN} ${QIDUO_WINDOWS_BUILD_DIR}/tests/unit/qiduo_unit_tests.exe)
set_tests_properties(windows.unit_tests PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine)
