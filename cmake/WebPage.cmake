# The show as one web page, as a part of every build: engine/ compiled to WebAssembly with
# Debian's emscripten (in _build/web/engine/), then player-web/ on it (in _build/web/page/), whose
# page without a show the tool carries as bin/webpage.dat and fills with a show's data.
find_program(GF_EMXX em++)
find_file(GF_EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
          PATHS /usr/share/emscripten/cmake/Modules/Platform NO_DEFAULT_PATH)
if(NOT GF_EMXX OR NOT GF_EMSCRIPTEN_TOOLCHAIN)
  message(FATAL_ERROR "emscripten is missing: run scripts/install-deps.sh, "
                      "or configure with -DGLIMMERFOLD_WEB=OFF")
endif()

include(ExternalProject)
# emscripten's optimiser runs on node and needs Debian's node modules (acorn).
set(GF_EMSCRIPTEN_ENV ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(GF_WEB_ENGINE_DIR ${PROJECT_BINARY_DIR}/web/engine)
set(GF_WEB_PAGE_DIR ${PROJECT_BINARY_DIR}/web/page)
set(GF_WEB_PAGE ${GF_WEB_PAGE_DIR}/webpage.html)
set(launcher)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
foreach(part engine page)
  if(part STREQUAL engine)
    set(source ${PROJECT_SOURCE_DIR}/engine)
    set(binary ${GF_WEB_ENGINE_DIR})
    set(extra)
    set(depends)
    set(products ${GF_WEB_ENGINE_DIR}/libgf_engine.a)
  else()
    set(source ${PROJECT_SOURCE_DIR}/player-web)
    set(binary ${GF_WEB_PAGE_DIR})
    set(extra -DGF_ENGINE_DIR=${GF_WEB_ENGINE_DIR})
    set(depends DEPENDS web_engine)
    set(products ${GF_WEB_PAGE})
  endif()
  ExternalProject_Add(web_${part}
    SOURCE_DIR ${source}
    BINARY_DIR ${binary}
    CONFIGURE_COMMAND ${GF_EMSCRIPTEN_ENV} ${CMAKE_COMMAND} -S ${source} -B ${binary}
      -G ${CMAKE_GENERATOR}
      -DCMAKE_TOOLCHAIN_FILE=${GF_EMSCRIPTEN_TOOLCHAIN}
      -DCMAKE_BUILD_TYPE=Release
      # Exceptions as WebAssembly has them (the engine's errors are caught where they are said),
      # and its 128-bit vectors for the pixel loops.
      "-DCMAKE_CXX_FLAGS=-fwasm-exceptions -msimd128"
      ${extra}
      ${launcher}
    BUILD_COMMAND ${GF_EMSCRIPTEN_ENV} ${CMAKE_COMMAND} --build ${binary}
    ${depends}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${products}
    USES_TERMINAL_BUILD ON
  )
endforeach()

# The page packed beside the tool, as the stub files are.
set(GF_WEB_PAGE_STUB ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/webpage.dat)
add_custom_command(OUTPUT ${GF_WEB_PAGE_STUB}
  COMMAND glimmerfold-stubpacker ${GF_WEB_PAGE} ${GF_WEB_PAGE_STUB}
  DEPENDS ${GF_WEB_PAGE} web_page glimmerfold-stubpacker
  COMMENT "Packing the web page into webpage.dat"
  VERBATIM)
add_custom_target(webpage_stub ALL DEPENDS ${GF_WEB_PAGE_STUB})
add_dependencies(glimmerfold webpage_stub)
install(FILES ${GF_WEB_PAGE_STUB} DESTINATION ${CMAKE_INSTALL_DATADIR}/glimmerfold)
