# The editor and snapshot subcommands: the plug-in's editor in an X window of the host, and
# drawn offscreen into a PNG.
pkg_check_modules(VARNEL_HOST_EDITOR_DEPS REQUIRED IMPORTED_TARGET x11 cairo)
target_sources(varnel_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EditorCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LivePlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnapshotCommand.cpp)
target_link_libraries(varnel_host PUBLIC PkgConfig::VARNEL_HOST_EDITOR_DEPS)
