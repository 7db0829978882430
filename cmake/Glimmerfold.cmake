# Helpers shared by every folder's CMakeLists.txt.

include(GNUInstallDirs)

# Headers are not included from the source tree: each library's headers are linked into a
# folder of their layer, include/core/<folder>/ for the libraries without widgets and
# include/ui/<folder>/ for the libraries of windows and dialogs. A core library sees only
# include/core, so a core file that includes a header of a window fails to compile instead of
# quietly pulling in Qt Widgets. Files keep writing #include "folder/header.h".
set(GF_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)
set(GF_GENERATED_INCLUDE ${PROJECT_BINARY_DIR}/generated)

# The links are made anew at every configure, so the link of a removed header goes with it.
file(REMOVE_RECURSE ${GF_INCLUDE_ROOT})
file(MAKE_DIRECTORY ${GF_INCLUDE_ROOT}/core ${GF_INCLUDE_ROOT}/ui)

# Texts made from project(): the version and the name the windows show.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${GF_GENERATED_INCLUDE}/glimmerfold/version.h @ONLY)

# Where an installed tree keeps its files, seen from the folder of the program. The tool finds
# the stub files and tells an installed copy from a build tree through these.
file(RELATIVE_PATH GF_DATA_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR})
if(GF_DATA_FROM_PROGRAM STREQUAL "")
  set(GF_DATA_FROM_PROGRAM ".")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/installdirs.h.in
               ${GF_GENERATED_INCLUDE}/glimmerfold/installdirs.h @ONLY)

function(gf_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Remembers a library and its layer (core or ui) for gf_stage_headers().
function(gf_remember_library name layer)
  set_property(GLOBAL APPEND PROPERTY GF_LIBRARIES ${name})
  set_property(TARGET ${name} PROPERTY GF_LAYER ${layer})
endfunction()

# A library without widgets: Qt Core and Gui (QImage, QPainter on images) only.
function(gf_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${GF_INCLUDE_ROOT}/core ${GF_GENERATED_INCLUDE})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui gf_engine)
  gf_warnings(${name})
  gf_remember_library(${name} core)
endfunction()

# A library of windows and dialogs: it sees the headers of both layers.
function(gf_ui_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${GF_INCLUDE_ROOT}/ui ${GF_INCLUDE_ROOT}/core
                                            ${GF_GENERATED_INCLUDE})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets gf_engine)
  gf_warnings(${name})
  gf_remember_library(${name} ui)
endfunction()

# Links one header (an absolute path under the source tree) into include/<layer>/.
function(gf_stage_header header layer)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
  set(link ${GF_INCLUDE_ROOT}/${layer}/${relative})
  get_filename_component(folder ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${header} ${link} SYMBOLIC)
endfunction()

# Called once every part folder is added. Every header a library lists among its sources (also
# through target_sources) goes into that library's layer; one listed by a core and a UI library
# goes into core, which both see. A header of a part folder that no library lists goes into
# core when every library of its folder is a core one, otherwise into ui, and the configure
# step names it so that it gets listed where it belongs.
function(gf_stage_headers)
  get_property(libraries GLOBAL PROPERTY GF_LIBRARIES)
  set(core_headers)
  set(ui_headers)
  set(folder_layers)
  foreach(lib ${libraries})
    get_target_property(layer ${lib} GF_LAYER)
    get_target_property(sources ${lib} SOURCES)
    get_target_property(lib_dir ${lib} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${lib_dir})
    list(APPEND folder_layers "${folder}=${layer}")
    foreach(source ${sources})
      if(source MATCHES "\\.h$")
        get_filename_component(header ${source} ABSOLUTE BASE_DIR ${lib_dir})
        list(APPEND ${layer}_headers ${header})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES core_headers)
  list(REMOVE_DUPLICATES ui_headers)
  list(REMOVE_ITEM ui_headers ${core_headers})

  foreach(header ${core_headers})
    gf_stage_header(${header} core)
  endforeach()
  foreach(header ${ui_headers})
    gf_stage_header(${header} ui)
  endforeach()

  foreach(folder ${ARGN})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(REMOVE_ITEM headers ${core_headers} ${ui_headers})
    if(NOT headers)
      continue()
    endif()
    if("${folder}=ui" IN_LIST folder_layers OR NOT "${folder}=core" IN_LIST folder_layers)
      set(layer ui)
    else()
      set(layer core)
    endif()
    foreach(header ${headers})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
      message(STATUS "${relative} is in no library's list of files; it joins the ${layer} "
                     "headers")
      gf_stage_header(${header} ${layer})
    endforeach()
  endforeach()
endfunction()
