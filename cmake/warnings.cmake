# Strict warnings for the program's own targets; errors when QIDUO_WERROR is on
# (the ci presets, which ./test uses, and the tsan and fuzz presets; the
# working presets linux, windows and asan leave them warnings).
add_library(qiduo_warnings INTERFACE)
target_compile_options(qiduo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference
  -Wimplicit-fallthrough -Wformat=2
  $<$<BOOL:${QIDUO_WERROR}>:-Werror>)
