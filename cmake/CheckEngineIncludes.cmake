# Fails when a file of engine/ includes anything but the C++ standard library, the engine's own
# headers and the header-only, platform-free libraries below: the engine must build for every
# player's system, with no Qt and no system header.
# The decoders (engine/decoders/) are the Linux player's and may include their libraries.
# Run with: cmake -DENGINE_DIR=.../engine -P CheckEngineIncludes.cmake
set(standard
  algorithm any array atomic bitset cassert cctype cerrno cfloat charconv chrono cinttypes
  climits clocale cmath codecvt complex condition_variable csetjmp csignal cstdarg cstddef
  cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution
  filesystem forward_list fstream functional future initializer_list iomanip ios iosfwd
  iostream istream iterator limits list locale map memory memory_resource mutex new numeric
  optional ostream queue random ratio regex scoped_allocator set shared_mutex sstream stack
  stdexcept streambuf string string_view system_error thread tuple type_traits typeindex
  typeinfo unordered_map unordered_set utility valarray variant vector)
# Header-only libraries without a system header of their own: stb_truetype rasterises captions.
set(header_only stb_truetype.h)
file(GLOB files ${ENGINE_DIR}/*.h ${ENGINE_DIR}/*.cpp)
set(faults)
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "<([^>]+)>")
      list(FIND standard "${CMAKE_MATCH_1}" found)
      list(FIND header_only "${CMAKE_MATCH_1}" library)
      if(found EQUAL -1 AND library EQUAL -1)
        list(APPEND faults "${file}: ${line}")
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      if(NOT CMAKE_MATCH_1 MATCHES "^engine/[^/]+\\.h$")
        list(APPEND faults "${file}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "engine/ includes what it must not:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "engine/: ${count} files include only the standard library, the engine and "
               "header-only libraries")
