/*
 * Ties the host's view calls to the plug-in instance that owns the editor. Initialize finds the
 * instance and takes a reference, OpenView and CloseView hand it the container and the window, and
 * Uninitialize gives the reference back. A null mPlug means not initialised, and the view calls
 * check it first. GetViewPixels draws the open editor and copies its back buffer out.
 */
#include "platform/iplug/aax/AAX_CEffectGUI_IPLUG.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/aax/IPlugAAX.h"

namespace iplug {

IACFUnknown* AAX_CEffectGUI_IPLUG::Create()
{
  AAX_CEffectGUI_IPLUG* gui = new (std::nothrow) AAX_CEffectGUI_IPLUG();
  return gui ? static_cast<AAX_IEffectGUI*>(gui) : nullptr;
}

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG()
{
  // Covers an object destroyed without Uninitialize; inside a destructor the call reaches this
  // class's own CloseView.
  if (mPlug)
  {
    CloseView();
    static_cast<AAX_IEffectParameters*>(mPlug)->Release();
  }
}

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_IController* controller)
{
  if (mPlug)
    return AAX_SUCCESS;
  const AAX_Result result = AAX_CEffectGUI::Initialize(controller);
  if (result != AAX_SUCCESS)
    return result;
  // The host hands out an interface; the cast yields null when the object behind it is not an
  // IPlugAAX.
  mPlug = dynamic_cast<IPlugAAX*>(GetEffectParameters());
  if (!mPlug)
    return AAX_ERROR_NULL_OBJECT;
  static_cast<AAX_IEffectParameters*>(mPlug)->AddRef();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::Uninitialize()
{
  const AAX_Result result = AAX_CEffectGUI::Uninitialize(); // closes the view first
  if (mPlug)
  {
    static_cast<AAX_IEffectParameters*>(mPlug)->Release();
    mPlug = nullptr;
  }
  return result;
}

AAX_Result AAX_CEffectGUI_IPLUG::OpenView(AAX_IViewContainer* container)
{
  if (!mPlug)
    return AAX_ERROR_NULL_OBJECT;
  // Any other kind of container gets an editor without a window of the host's.
  void* parent = container->GetType() == AAX_eViewContainer_Type_X11Window ? container->GetPtr() : nullptr;
  // Set before the window opens, so a resize requested during opening can already reach the
  // container.
  mPlug->SetViewContainer(container);
  mPlug->OpenWindow(parent);
  // Asked for after opening, when the size can come from the live editor's back buffer.
  container->SetViewSize(mPlug->GetEditorViewSize());
  return AAX_SUCCESS;
}

void AAX_CEffectGUI_IPLUG::CloseView()
{
  if (!mPlug)
    return;
  mPlug->CloseWindow();
  mPlug->SetViewContainer(nullptr);
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewPixels(uint8_t* pixels, int32_t width, int32_t height, int32_t stride) const
{
  igraphics::IGraphics* ui = mPlug ? mPlug->GetUI() : nullptr;
  if (!ui || !pixels)
    return AAX_ERROR_NULL_OBJECT;
  // A pixel takes 4 bytes, so a width of 100 needs a stride of at least 400.
  if (width != ui->BackBufferWidth() || height != ui->BackBufferHeight() || width <= 0 || height <= 0 ||
      stride / 4 < width)
    return AAX_ERROR_INVALID_ARGUMENT;
  ui->Draw();
  cairo_surface_t* surface = ui->GetBackBuffer();
  if (!surface)
    return AAX_ERROR_NULL_OBJECT;
  // Cairo requires a flush before the surface memory is read directly.
  cairo_surface_flush(surface);
  const unsigned char* src = cairo_image_surface_get_data(surface);
  const int srcStride = cairo_image_surface_get_stride(surface);
  if (!src || cairo_image_surface_get_width(surface) != width || cairo_image_surface_get_height(surface) != height)
    return AAX_ERROR_INVALID_ARGUMENT;
  // Rows are copied one by one because the two strides may differ; padding at the end of a
  // destination row is left untouched.
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride),
                src + static_cast<size_t>(y) * static_cast<size_t>(srcStride), static_cast<size_t>(width) * 4);
  return AAX_SUCCESS;
}

AAX_Point AAX_CEffectGUI_IPLUG::ViewSize() const { return mPlug ? mPlug->GetEditorViewSize() : AAX_Point{}; }

} // namespace iplug
