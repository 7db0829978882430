# Helpers shared by every folder's CMakeLists.txt.

function(gf_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# A library without widgets: Qt Core and Gui (QImage, QPainter on images) only.
function(gf_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui)
  gf_warnings(${name})
endfunction()

# A library of windows and dialogs.
function(gf_ui_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  gf_warnings(${name})
endfunction()
