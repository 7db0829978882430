# The transition frame renderer and its style table.
gf_add_test(test_picshow_renderer
  SOURCES
    renderer_geometry_test.cpp
    renderer_rectstyles_test.cpp
    renderer_clipstyles_test.cpp
    renderer_pixelstyles_test.cpp
    renderer_frame_test.cpp
    renderer_reveal_test.cpp
    renderer_cli_test.cpp
    transitionstyles_test.cpp
  LIBS gf_picshow_core
)
