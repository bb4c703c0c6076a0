# The AAX library stand-in, part of varnel_platform.
target_sources(varnel_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AAXRegisterPlugin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_CEffectGUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_CEffectParameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_CHostServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_CParameter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_CheckedResult.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_Exception.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_Exports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_VCollection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AAX_VEffectDescriptor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CACFUnknown.cpp
)
