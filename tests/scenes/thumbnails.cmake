gf_add_test(test_thumbnails
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/thumbnailgeometry_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/thumbnail_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/loadthumbnails_test.cpp
  LIBS gf_scenes_core gf_picture_fixtures)
