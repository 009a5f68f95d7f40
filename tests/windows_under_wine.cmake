# The Windows build's tests, run under Wine from the Linux build's CTest.
# ./test builds the windows preset first; QIDUO_WINDOWS_BUILD_DIR points at it.
set(QIDUO_WINDOWS_BUILD_DIR "${CMAKE_SOURCE_DIR}/build/windows" CACHE PATH
    "Build tree of the windows preset whose programs are tested under Wine")
# Every Wine test of this tree runs in the tree's own prefix, made once by
# windows.wine_prefix and removed with the tree (QIDUO_WINEPREFIX overrides).
# Tests named windows.* get RESOURCE_LOCK wine and that fixture from
# tests/CMakeLists.txt: one Wine program at a time per prefix.
set(QIDUO_WINEPREFIX_DIR ${CMAKE_BINARY_DIR}/wineprefix)
set(QIDUO_WINE_RUN ${CMAKE_SOURCE_DIR}/tests/support/wine-run.sh --tree-prefix ${QIDUO_WINEPREFIX_DIR})

# Makes the prefix (about 30 s on a loaded machine) before the first test
# needs it, so that no test's own time limit pays for it.
add_test(NAME windows.wine_prefix COMMAND ${QIDUO_WINE_RUN} cmd /c exit 0)
set_tests_properties(windows.wine_prefix PROPERTIES TIMEOUT 300 FIXTURES_SETUP wine_prefix)

add_test(NAME windows.unit_tests
         COMMAND ${QIDUO_WINE_RUN} ${QIDUO_WINDOWS_BUILD_DIR}/tests/unit/qiduo_unit_tests.exe)
set_tests_properties(windows.unit_tests PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine)
# Again under an English Wine (ANSI code page 1252): texts must still cross to
# UTF-16 and SAPI as code page 936.
add_test(NAME windows.unit_tests.en_US
         COMMAND ${QIDUO_WINE_RUN} ${QIDUO_WINDOWS_BUILD_DIR}/tests/unit/qiduo_unit_tests.exe)
set_tests_properties(windows.unit_tests.en_US PROPERTIES
  TIMEOUT 300 RESOURCE_LOCK wine ENVIRONMENT "QIDUO_WINE_LOCALE=en_US.UTF-8")

# qiduo.exe starts on a plain Windows: it imports system DLLs only.
add_test(NAME windows.imports
         COMMAND ${CMAKE_SOURCE_DIR}/tests/support/check-imports.sh ${QIDUO_WINDOWS_BUILD_DIR}/qiduo.exe)

# The real program driven through the Win32 API, under a Chinese and an
# English Wine: texts cross as UTF-16 from code page 936 whatever the ANSI
# code page is. One test a case and locale, windows.e2e.ui.<locale>.<Case>;
# the cases are the TEST(QiduoUi, <Case>) lines of the driver's source (the
# driver is built by the windows tree, so GoogleTest cannot list them here).
set(qiduo_ui_source ${CMAKE_SOURCE_DIR}/tests/e2e/windows/qiduo_ui_test.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qiduo_ui_source})
file(STRINGS ${qiduo_ui_source} qiduo_ui_cases REGEX "^TEST\\(QiduoUi, [A-Za-z0-9]+\\)")
list(TRANSFORM qiduo_ui_cases REPLACE "^TEST\\(QiduoUi, ([A-Za-z0-9]+)\\).*$" "\\1")
if(NOT qiduo_ui_cases)
  message(FATAL_ERROR "no TEST(QiduoUi, ...) case found in ${qiduo_ui_source}")
endif()
foreach(locale zh_CN en_US)
  foreach(case IN LISTS qiduo_ui_cases)
    # In a prefix of their own (also when QIDUO_WINEPREFIX names the shared
    # one): the driver makes cmd.exe the shell's http handler there
    # (captureBrowserLaunches), which would stay for every later test of the
    # shared prefix.
    add_test(NAME windows.e2e.ui.${locale}.${case}
             COMMAND ${CMAKE_SOURCE_DIR}/tests/support/wine-run.sh
                     --tree-prefix ${QIDUO_WINEPREFIX_DIR} --own-prefix ui
                     ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_ui_test.exe
                     --gtest_filter=QiduoUi.${case}
                     ${QIDUO_WINDOWS_BUILD_DIR}/qiduo.exe
                     ${QIDUO_WINDOWS_BUILD_DIR}/qiduo_fault_injection.exe)
    set_tests_properties(windows.e2e.ui.${locale}.${case} PROPERTIES
      TIMEOUT 300 RESOURCE_LOCK wine
      ENVIRONMENT "QIDUO_WINE_LOCALE=${locale}.UTF-8;BROWSER_LOG=${CMAKE_BINARY_DIR}/windows-browser-${locale}.log")
  endforeach()
endforeach()

# Long use: 200 answers in one run, GDI and USER objects constant, exit 0
# (tools/soak.sh runs it for an hour).
add_test(NAME windows.e2e.soak
         COMMAND ${QIDUO_WINE_RUN} ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_soak_test.exe
                 ${QIDUO_WINDOWS_BUILD_DIR}/qiduo.exe 200)
set_tests_properties(windows.e2e.soak PROPERTIES
  TIMEOUT 300 ENVIRONMENT "BROWSER_LOG=${CMAKE_BINARY_DIR}/windows-browser-soak.log")

add_test(NAME windows.win32_backend
         COMMAND ${QIDUO_WINE_RUN} ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_win32_backend_tests.exe)
set_tests_properties(windows.win32_backend PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine)

# Roles and names screen readers get. 77: Wine's oleacc could not annotate
# the edit box's name, so that one check was skipped.
add_test(NAME windows.e2e.accessibility
         COMMAND ${QIDUO_WINE_RUN} ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_accessibility_test.exe
                 ${QIDUO_WINDOWS_BUILD_DIR}/qiduo.exe)
set_tests_properties(windows.e2e.accessibility PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine
                     SKIP_RETURN_CODE 77)

# Sharp at every DPI: the real program at 100%, 125%, 150% and 200%, each in
# the DPI tests' own prefix (one LogPixels at a time, hence the lock).
foreach(dpi 96 120 144 192)
  add_test(NAME windows.e2e.dpi.${dpi}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/support/wine-dpi-run.sh --tree-prefix ${QIDUO_WINEPREFIX_DIR}
                   ${dpi}
                   ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_dpi_test.exe
                   ${QIDUO_WINDOWS_BUILD_DIR}/qiduo.exe ${dpi})
  set_tests_properties(windows.e2e.dpi.${dpi} PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine_dpi)
  add_test(NAME windows.win32_dpi.${dpi}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/support/wine-dpi-run.sh --tree-prefix ${QIDUO_WINEPREFIX_DIR}
                   ${dpi}
                   ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_win32_dpi_tests.exe)
  set_tests_properties(windows.win32_dpi.${dpi} PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine_dpi)
endforeach()

# Speech and dictation of the real program with SAPI served by the test's
# stand-in, registered in a Wine prefix of its own so no other test sees it;
# the two locales share that prefix, hence the lock.
foreach(locale zh_CN en_US)
  add_test(NAME windows.e2e.speech.${locale}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/support/wine-sapi-run.sh
                   --tree-prefix ${QIDUO_WINEPREFIX_DIR}
                   ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_speech_test.exe
                   ${QIDUO_WINDOWS_BUILD_DIR}/qiduo.exe
                   ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/sapi_standin/qiduo_sapi_standin.dll)
  set_tests_properties(windows.e2e.speech.${locale} PROPERTIES
    TIMEOUT 600 RESOURCE_LOCK wine_sapi
    ENVIRONMENT "QIDUO_WINE_LOCALE=${locale}.UTF-8;BROWSER_LOG=${CMAKE_BINARY_DIR}/windows-speech-browser-${locale}.log;QIDUO_SAPI_LOG_DIR=${CMAKE_BINARY_DIR}/windows-speech-${locale}")
endforeach()
