# The graphics layer, built into varnel_platform: Cairo drawing, FreeType text, stb_image
# decoding, X11 windows and an offscreen view.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VARNEL_GRAPHICS_DEPS REQUIRED IMPORTED_TARGET cairo cairo-ft cairo-xlib freetype2 x11)

target_sources(varnel_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/APIBitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontFace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IBitmapControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IBKnobControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IBSwitchControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IBubbleControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ICornerResizerControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IGEditorDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IGraphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IGraphicsDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IGraphicsLinux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IGraphicsResources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ITextEntryControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocateResource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ValueText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/X11View.cpp
)
target_link_libraries(varnel_platform PUBLIC PkgConfig::VARNEL_GRAPHICS_DEPS ${CMAKE_DL_LIBS})
