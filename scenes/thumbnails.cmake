# Thumbnails of pictures and the file-not-found pictures (no widgets).
target_sources(gf_scenes_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/thumbnail.cpp ${CMAKE_CURRENT_LIST_DIR}/thumbnail.h
  ${CMAKE_CURRENT_LIST_DIR}/thumbnailgeometry.cpp ${CMAKE_CURRENT_LIST_DIR}/thumbnailgeometry.h
  ${CMAKE_CURRENT_LIST_DIR}/filenotfound.cpp ${CMAKE_CURRENT_LIST_DIR}/filenotfound.h
  ${CMAKE_CURRENT_LIST_DIR}/picturefolder.cpp ${CMAKE_CURRENT_LIST_DIR}/picturefolder.h
)
target_link_libraries(gf_scenes_core PUBLIC gf_codecs)
# The date a photo was taken comes from its EXIF data.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GF_SCENES_EXIF REQUIRED IMPORTED_TARGET GLOBAL libexif)
target_link_libraries(gf_scenes_core PRIVATE PkgConfig::GF_SCENES_EXIF)
