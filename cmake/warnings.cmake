# Strict warnings for the program's own targets; errors when QIDUO_WERROR is on
# (the presets and CI turn it on).
add_library(qiduo_warnings INTERFACE)
target_compile_options(qiduo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference
  -Wimplicit-fallthrough -Wformat=2
  $<$<BOOL:${QIDUO_WERROR}>:-Werror>)
