# Every C and C++ file of the project as clang-format leaves it.
find_program(QIDUO_CLANG_FORMAT NAMES clang-format clang-format-14)
if(QIDUO_CLANG_FORMAT)
  add_test(NAME format.clang_format
           COMMAND ${CMAKE_SOURCE_DIR}/tests/support/check-format.sh ${QIDUO_CLANG_FORMAT}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()

# The core's layers include only downwards and nothing of a platform.
add_test(NAME format.include_layers
         COMMAND ${CMAKE_SOURCE_DIR}/tests/support/check-layers.sh ${CMAKE_SOURCE_DIR}/src)
