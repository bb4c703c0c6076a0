# The framework's AAX wrapper, part of varnel_platform.
target_sources(varnel_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AAX_CEffectGUI_IPLUG.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_CIPlugParameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_CIPlugTaperDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IPlugAAX.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NChanDelayLine.cpp
)
