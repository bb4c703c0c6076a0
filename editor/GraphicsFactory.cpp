#include "editor/GraphicsFactory.h"

#include "platform/igraphics/IGraphicsLinux.h"
#include "config/VarnelConfig.h"

namespace {
constexpr int kEditorFPS = 60;
constexpr float kEditorScale = 1.f;
} // namespace

namespace iplug::igraphics {

IGraphics* MakeGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
{
  auto* graphics = new IGraphicsLinux(delegate, width, height, fps, scale);
  // The resource lookup finds the bundle by its identifier and the shared folder by the plug-in's name.
  graphics->SetBundleID(varnel::kBundleID);
  graphics->SetSharedResourcesSubPath(varnel::kPluginName);
  return graphics;
}

} // namespace iplug::igraphics

iplug::igraphics::IGraphics* GraphicsFactory::operator()() const
{
  return iplug::igraphics::MakeGraphics(*mDelegate, varnel::kEditorWidth, varnel::kEditorHeight, kEditorFPS,
                                        kEditorScale);
}
