# The Qt side of the transition renderer (the renderer itself is the engine's): rendering into
# Qt images, the caption fonts of this desktop, the sample pictures and the command line that
# renders frames to files. Used by the slide-show control, the tool's show frames and the
# command line.
gf_core_library(gf_picshow_core
  captionfontfiles.cpp captionfontfiles.h
  qtframe.cpp qtframe.h
  qtglyphs.cpp qtglyphs.h
  samplepictures.cpp samplepictures.h
  transitioncli.cpp transitioncli.h
)
# The command line reads picture files through the codecs.
target_link_libraries(gf_picshow_core PUBLIC gf_platform gf_engine PRIVATE gf_codecs)
# Caption fonts are the files fontconfig resolves their families to, as the desktop draws them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(gf_picshow_core PRIVATE PkgConfig::FONTCONFIG)
