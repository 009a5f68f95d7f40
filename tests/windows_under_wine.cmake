# The Windows build's tests, run under Wine from the Linux build's CTest.
# ./test builds the windows preset first; QIDUO_WINDOWS_BUILD_DIR points at it.
set(QIDUO_WINDOWS_BUILD_DIR "${CMAKE_SOURCE_DIR}/build/windows" CACHE PATH
    "Build tree of the windows preset whose programs are tested under Wine")
set(QIDUO_WINE_RUN ${CMAKE_SOURCE_DIR}/tests/support/wine-run.sh)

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
# code page is.
foreach(locale zh_CN en_US)
  add_test(NAME windows.e2e.ui.${locale}
           COMMAND ${QIDUO_WINE_RUN} ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_ui_test.exe
                   ${QIDUO_WINDOWS_BUILD_DIR}/qiduo.exe
                   ${QIDUO_WINDOWS_BUILD_DIR}/qiduo_fault_injection.exe)
  set_tests_properties(windows.e2e.ui.${locale} PROPERTIES
    TIMEOUT 300 RESOURCE_LOCK wine
    ENVIRONMENT "QIDUO_WINE_LOCALE=${locale}.UTF-8;BROWSER_LOG=${CMAKE_BINARY_DIR}/windows-browser-${locale}.log")
endforeach()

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
           COMMAND ${CMAKE_SOURCE_DIR}/tests/support/wine-dpi-run.sh ${dpi}
                   ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_dpi_test.exe
                   ${QIDUO_WINDOWS_BUILD_DIR}/qiduo.exe ${dpi})
  set_tests_properties(windows.e2e.dpi.${dpi} PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine_dpi)
  add_test(NAME windows.win32_dpi.${dpi}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/support/wine-dpi-run.sh ${dpi}
                   ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_win32_dpi_tests.exe)
  set_tests_properties(windows.win32_dpi.${dpi} PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine_dpi)
endforeach()

# Speech and dictation of the real program with SAPI served by the test's
# stand-in, registered in a Wine prefix of its own so no other test sees it;
# the two locales share that prefix, hence the lock.
foreach(locale zh_CN en_US)
  add_test(NAME windows.e2e.speech.${locale}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/support/wine-sapi-run.sh
                   ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/qiduo_speech_test.exe
                   ${QIDUO_WINDOWS_BUILD_DIR}/qiduo.exe
                   ${QIDUO_WINDOWS_BUILD_DIR}/tests/e2e/windows/sapi_standin/qiduo_sapi_standin.dll)
  set_tests_properties(windows.e2e.speech.${locale} PROPERTIES
    TIMEOUT 600 RESOURCE_LOCK wine_sapi
    ENVIRONMENT "QIDUO_WINE_LOCALE=${locale}.UTF-8;BROWSER_LOG=${CMAKE_BINARY_DIR}/windows-speech-browser-${locale}.log;QIDUO_SAPI_LOG_DIR=${CMAKE_BINARY_DIR}/windows-speech-${locale}")
endforeach()
