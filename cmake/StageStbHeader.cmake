# Copies one header of Debian's libstb-dev alone into FOLDER of the build. The folder the stb
# headers are installed in holds the host's system headers too, which a cross-build (MinGW,
# emscripten) must not see, so a target takes FOLDER as its include directory instead.
function(gf_stage_stb_header header folder)
  string(MAKE_C_IDENTIFIER "GF_STB_${header}" found)
  find_file(${found} ${header} PATHS /usr/include/stb /usr/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${found})
    message(FATAL_ERROR "${header} is missing: run scripts/install-deps.sh (libstb-dev)")
  endif()
  configure_file(${${found}} ${folder}/${header} COPYONLY)
endfunction()
