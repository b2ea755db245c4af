# The show model: show, autosave and settings files, and the arithmetic of scenes, sequencer,
# automats, pad, graph and recoding.
add_library(orvi_show_model STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ShowFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IniFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp ${CMAKE_CURRENT_LIST_DIR}/Konveyr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XYPath.cpp ${CMAKE_CURRENT_LIST_DIR}/XYFigures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoderFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Channels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Avtomat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Graph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanPad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sequencer.cpp)
target_include_directories(orvi_show_model PUBLIC ${PROJECT_SOURCE_DIR}/console)
target_link_libraries(orvi_show_model PUBLIC orvi_show_memory orvi_sysutils orvi_winpath)
