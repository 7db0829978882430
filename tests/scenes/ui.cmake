gf_add_test(test_scenes_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cardlayout_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/scenelistview_test.cpp
  LIBS gf_scenes_ui)
