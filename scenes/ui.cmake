# The scene list widget and its card drawing.
gf_ui_library(gf_scenes_ui
  cardlayout.cpp cardlayout.h
  scenelistview.cpp scenelistview.h
  scenetexts.h
)
target_link_libraries(gf_scenes_ui PUBLIC gf_scenes_core gf_project)
