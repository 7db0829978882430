# The windows of the build: the building wizard, the two customisation dialogs and the build's
# thread.
gf_ui_library(gf_output_ui
  backgroundbuild.cpp backgroundbuild.h
  buildingwizard.cpp buildingwizard.h
  picturefield.cpp picturefield.h
  previewcustomizationdialog.cpp previewcustomizationdialog.h
  settingcustomizationdialog.cpp settingcustomizationdialog.h
  signingpanel.cpp signingpanel.h
)
target_link_libraries(gf_output_ui PUBLIC gf_container gf_codecs gf_project gf_platform)
