# Every target of the project links this INTERFACE target: it carries the language
# standard, the warning set and the Qt defines that keep string handling explicit.
add_library(sd_defaults INTERFACE)
target_compile_features(sd_defaults INTERFACE cxx_std_20)
set_target_properties(sd_defaults PROPERTIES INTERFACE_CXX_EXTENSIONS OFF)
# One include root: every quoted include names its file from the top of the tree.
target_include_directories(sd_defaults INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(sd_defaults INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Wunused -Woverloaded-virtual -Wconversion
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
target_compile_definitions(sd_defaults INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_FOREACH
  QT_NO_KEYWORDS
  QT_STRICT_ITERATORS
  QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_UP_TO=0x060400)

# A sanitizer report ends the program (no recovery), so a suite that triggers one fails
# instead of printing and passing. Un-instrumented libraries (Qt, libpq) still run; only
# our code is checked.
set(sd_sanitizers address,undefined)
if(STUDIODESK_SANITIZE AND STUDIODESK_FUZZ)
  message(FATAL_ERROR "STUDIODESK_SANITIZE and STUDIODESK_FUZZ are separate builds")
endif()
if(STUDIODESK_SANITIZE)
  target_compile_options(sd_defaults INTERFACE
    -fsanitize=${sd_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(sd_defaults INTERFACE -fsanitize=${sd_sanitizers})
endif()
# The fuzzing build: every library gets libFuzzer's coverage hooks and the same sanitizers;
# only the harnesses link libFuzzer's main (fuzz/CMakeLists.txt).
if(STUDIODESK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "STUDIODESK_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  target_compile_options(sd_defaults INTERFACE
    -fsanitize=fuzzer-no-link,${sd_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(sd_defaults INTERFACE -fsanitize=${sd_sanitizers})
endif()
