# One interface target carries every shared compile flag.
add_library(yz_flags INTERFACE)
target_compile_features(yz_flags INTERFACE cxx_std_20)
target_compile_definitions(yz_flags INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER
  QT_NO_FOREACH
  QT_STRICT_ITERATORS)
target_compile_options(yz_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wformat=2)
# Shadowed locals: GCC can limit the warning to locals; clang has no such switch, so it gets
# plain -Wshadow (locals, fields, globals) plus the lambda case -Wshadow leaves out.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(yz_flags INTERFACE -Wshadow=local)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(yz_flags INTERFACE -Wshadow -Wshadow-uncaptured-local)
endif()
if(YZ_WERROR)
  target_compile_options(yz_flags INTERFACE -Werror)
endif()
# Any sanitizer report ends the run, so a test that trips one fails instead of printing and
# passing.
if(YZ_SANITIZE OR YZ_FUZZ)
  target_compile_options(yz_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(yz_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
# The fuzz targets need coverage feedback from every library of ours they reach; only the
# targets themselves link libFuzzer's main (fuzz/CMakeLists.txt).
if(YZ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "YZ_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  target_compile_options(yz_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
