# The transition frame renderer: no widgets, used by the slide-show control, the player and the
# command line.
gf_core_library(gf_picshow_core
  clipregion.cpp clipregion.h
  clipstyles.cpp
  framegeometry.cpp framegeometry.h
  pixelstyles.cpp
  rectcopy.cpp rectcopy.h
  rectstyles.cpp
  regionbuilders.cpp regionbuilders.h
  regionshapes.cpp regionshapes.h
  revealchange.cpp revealchange.h
  samplepictures.cpp samplepictures.h
  styleframe.cpp styleframe.h
  stylesteps.h
  transitioncli.cpp transitioncli.h
  transitionrenderer.cpp transitionrenderer.h
  transitionstyles.cpp transitionstyles.h
)
# The command line reads picture files through the codecs.
target_link_libraries(gf_picshow_core PUBLIC gf_platform PRIVATE gf_codecs)
# The pixel loops are worth the vectoriser in every build type.
set_source_files_properties(pixelstyles.cpp rectcopy.cpp clipregion.cpp
  DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS "-O3")
