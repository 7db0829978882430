# The slide-show control: picture placement, the new image, the animation thread and the
# widget's runs.
gf_add_test(test_picshow_control
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/picshow_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picshow_newimage_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picshow_thread_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picshow_control_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picshow_run_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picshow_repaint_test.cpp
  LIBS gf_picshow_ui gf_codecs)
