# The slide-show control: the TPicShow widget, its animation thread and the pieces that build
# the new image of a transition (picture placement, background, caption).
# It draws its frames with the renderer (renderer.cmake, included first).
gf_ui_library(gf_picshow_ui
  ${CMAKE_CURRENT_LIST_DIR}/PicShow.cpp ${CMAKE_CURRENT_LIST_DIR}/PicShow.h
  ${CMAKE_CURRENT_LIST_DIR}/animatethread.cpp ${CMAKE_CURRENT_LIST_DIR}/animatethread.h
  ${CMAKE_CURRENT_LIST_DIR}/captiondraw.cpp ${CMAKE_CURRENT_LIST_DIR}/captiondraw.h
  ${CMAKE_CURRENT_LIST_DIR}/newimage.cpp ${CMAKE_CURRENT_LIST_DIR}/newimage.h
  ${CMAKE_CURRENT_LIST_DIR}/picshowtypes.h
  ${CMAKE_CURRENT_LIST_DIR}/picturelayout.cpp ${CMAKE_CURRENT_LIST_DIR}/picturelayout.h
)
target_link_libraries(gf_picshow_ui PUBLIC gf_picshow_core gf_platform)
