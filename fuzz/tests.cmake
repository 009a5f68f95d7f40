# Bounded fuzzing runs, registered by the Linux build when clang-14 is there
# (the fuzz preset names it). fuzz.build makes the fuzzers in the fuzz
# preset's tree (clang, sanitizers); each fuzz.<target> then runs from the
# committed seeds for a fixed time.
find_program(QIDUO_CLANG14 clang++-14)
if(QIDUO_CLANG14)
  set(QIDUO_FUZZ_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/linux/fuzzers)
  set(QIDUO_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz.<target> test fuzzes")
  add_test(NAME fuzz.build COMMAND ${PROJECT_SOURCE_DIR}/fuzz/build-fuzzers.sh ${PROJECT_SOURCE_DIR})
  # Compiling takes both cores and each fuzzer one for its whole time: they
  # run alone, off the end-to-end cases whose waits are timed.
  set_tests_properties(fuzz.build PROPERTIES FIXTURES_SETUP fuzzers TIMEOUT 600 LABELS fuzz
                       PROCESSORS 2 RUN_SERIAL TRUE)
  foreach(fuzzer date_time_fuzzer texts_fuzzer text_encoding_fuzzer mandarin_numbers_fuzzer)
    add_test(NAME fuzz.${fuzzer}
             COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run-fuzzer.sh ${QIDUO_FUZZ_BUILD_DIR}/fuzz/${fuzzer}
                     ${PROJECT_SOURCE_DIR}/fuzz/corpus/${fuzzer} ${QIDUO_FUZZ_SECONDS})
    set_tests_properties(fuzz.${fuzzer} PROPERTIES FIXTURES_REQUIRED fuzzers TIMEOUT 120
                         LABELS fuzz RUN_SERIAL TRUE)
  endforeach()
endif()
