# The show engine cross-built for Windows with MinGW-w64, as a part of every build: engine/
# configured on its own with the MinGW toolchain, in _build/windows/engine/. It builds the
# engine library and the style_hashes program, whose frames tests/engine compares under Wine
# with the Linux build's.
find_program(GF_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT GF_MINGW_CXX)
  message(FATAL_ERROR "x86_64-w64-mingw32-g++-posix is missing: run scripts/install-deps.sh, "
                      "or configure with -DGLIMMERFOLD_WINDOWS=OFF")
endif()

include(ExternalProject)
set(GF_WINDOWS_ENGINE_DIR ${PROJECT_BINARY_DIR}/windows/engine)
set(GF_WINDOWS_STYLE_HASHES ${GF_WINDOWS_ENGINE_DIR}/style_hashes.exe)
set(hashes_source ${PROJECT_SOURCE_DIR}/tests/engine/style_hashes.cpp)
set(hashes)
if(EXISTS ${hashes_source})
  set(hashes -DGF_STYLE_HASHES_SOURCE=${hashes_source})
endif()
set(launcher)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(engine_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/engine
  BINARY_DIR ${GF_WINDOWS_ENGINE_DIR}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
    -DCMAKE_BUILD_TYPE=Release
    ${hashes}
    ${launcher}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${GF_WINDOWS_STYLE_HASHES}
  USES_TERMINAL_BUILD ON
)

# The Windows screen saver and installer (player-windows/, setup-windows/), on the engine built
# above, packed beside the tool as SSW.dat and STW.dat. They need the engine's Show, so they
# wait for engine/show.cpp where a tree does not have it yet.
if(EXISTS ${PROJECT_SOURCE_DIR}/engine/show.cpp)
  set(GF_WINDOWS_PROGRAMS_DIR ${PROJECT_BINARY_DIR}/windows/programs)
  set(GF_WINDOWS_PLAYER ${GF_WINDOWS_PROGRAMS_DIR}/glimmerfold-player-windows.exe)
  set(GF_WINDOWS_SETUP ${GF_WINDOWS_PROGRAMS_DIR}/setup-windows/glimmerfold-setup-windows.exe)
  ExternalProject_Add(programs_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/player-windows
    BINARY_DIR ${GF_WINDOWS_PROGRAMS_DIR}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
      -DCMAKE_BUILD_TYPE=MinSizeRel
      -DGF_ENGINE_DIR=${GF_WINDOWS_ENGINE_DIR}
      ${launcher}
    DEPENDS engine_windows
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${GF_WINDOWS_PLAYER} ${GF_WINDOWS_SETUP}
    USES_TERMINAL_BUILD ON
  )
  set(GF_WINDOWS_STUBS ON)
else()
  message(STATUS "engine/show.cpp is missing: the Windows screen saver and installer are left out")
  set(GF_WINDOWS_STUBS OFF)
endif()
