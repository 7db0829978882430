# gf_static_archives(TARGET lib...): an interface target that links the static archive
# (lib<name>.a) of each library, in the order given (a library before those it uses). The
# player and the installer link these so that they run where only libc and libm are found.
function(gf_static_archives target)
  add_library(${target} INTERFACE)
  foreach(lib ${ARGN})
    string(TOUPPER "GF_ARCHIVE_${lib}" var)
    find_library(${var} NAMES lib${lib}.a)
    if(NOT ${var})
      message(FATAL_ERROR "The static archive lib${lib}.a is missing: scripts/install-deps.sh "
                          "installs the -dev packages that carry it.")
    endif()
    target_link_libraries(${target} INTERFACE ${${var}})
  endforeach()
  # What the archives take from the C library beside libc itself.
  target_link_libraries(${target} INTERFACE m)
endfunction()
