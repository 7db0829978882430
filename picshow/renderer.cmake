# The Qt side of the transition renderer (the renderer itself is the engine's): rendering into
# Qt images, caption text drawn with Qt's fonts, the sample pictures and the command line that
# renders frames to files. Used by the slide-show control, the tool's show frames and the
# command line.
gf_core_library(gf_picshow_core
  qtframe.cpp qtframe.h
  qtglyphs.cpp qtglyphs.h
  samplepictures.cpp samplepictures.h
  transitioncli.cpp transitioncli.h
)
# The command line reads picture files through the codecs.
target_link_libraries(gf_picshow_core PUBLIC gf_platform gf_engine PRIVATE gf_codecs)
