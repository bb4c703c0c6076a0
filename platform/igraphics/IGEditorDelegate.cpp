/*
 * Owns the graphics object from opening to closing and carries the editor's size across the gap
 * between them. OpenWindow() makes the object and applies the remembered size; CloseWindow()
 * stores the size again before deleting the object. Saved state follows the same split: with an
 * editor present it is read from and applied to the live object, without one it goes through the
 * remembered fields.
 */
#include "platform/igraphics/IGEditorDelegate.h"

#include <cmath>
#include <cstdint>

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IByteChunk.h"

namespace iplug::igraphics {

IGEditorDelegate::IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

IGEditorDelegate::~IGEditorDelegate()
{
  // A host that forgot to close the editor must not leave it drawing into a deleted plug-in.
  CloseWindow();
}

IGraphics* IGEditorDelegate::CreateGraphics() { return mMakeGraphicsFunc ? mMakeGraphicsFunc() : nullptr; }

void IGEditorDelegate::LayoutUI(IGraphics* graphics)
{
  if (mLayoutFunc && graphics)
    mLayoutFunc(graphics);
}

void* IGEditorDelegate::OpenWindow(void* parent)
{
  // A second call while the window is open returns the same handle and builds nothing.
  if (mGraphics && mGraphics->WindowIsOpen())
    return mGraphics->GetWindow();
  if (!mGraphics)
    mGraphics = CreateGraphics();
  if (!mGraphics)
    return nullptr;

  // Applied before the window opens, so the window and the layout start at the remembered size. A
  // single zero field means nothing usable is remembered, and the size from the factory stays.
  if (mRememberedWidth != 0 && mRememberedHeight != 0 && mRememberedScale != 0.f)
    mGraphics->Resize(mRememberedWidth, mRememberedHeight, mRememberedScale, false);

  if (!mGraphics->OpenWindow(parent))
  {
    IGraphics* failed = mGraphics;
    // The member is cleared before the delete, so GetUI() does not return an object that is being
    // destroyed.
    mGraphics = nullptr;
    delete failed;
    return nullptr;
  }
  OnUIOpen();
  return mGraphics->GetWindow();
}

void IGEditorDelegate::CloseWindow()
{
  if (!mGraphics)
    return;
  // These have to be read while the graphics object still exists.
  mRememberedWidth = mGraphics->Width();
  mRememberedHeight = mGraphics->Height();
  mRememberedScale = mGraphics->GetDrawScale();
  mGraphics->CloseWindow();
  IGraphics* closed = mGraphics;
  mGraphics = nullptr;
  delete closed;
  OnUIClose();
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (mGraphics)
  {
    double normalizedValue = value;
    const IParam* param = GetParam(paramIdx);
    if (!normalized && param)
      normalizedValue = param->ToNormalized(value);
    // A plain value without a parameter cannot be normalised, so the controls stay as they are;
    // the base class is still called below.
    if (normalized || param)
      mGraphics->ForControlWithParam(paramIdx, [normalizedValue](IControl& c) { c.SetValueFromDelegate(normalizedValue); });
  }
  IEditorDelegate::SendParameterValueFromDelegate(paramIdx, value, normalized);
}

bool IGEditorDelegate::SerializeEditorState(IByteChunk& chunk) const
{
  int32_t width = mRememberedWidth;
  int32_t height = mRememberedHeight;
  float scale = mRememberedScale;
  if (mGraphics)
  {
    width = mGraphics->Width();
    height = mGraphics->Height();
    scale = mGraphics->GetDrawScale();
  }
  const bool ok = chunk.Put(&width) >= 0 && chunk.Put(&height) >= 0;
  return ok && chunk.Put(&scale) >= 0;
}

int IGEditorDelegate::UnserializeEditorState(const IByteChunk& chunk, int startPos)
{
  int32_t width = 0;
  int32_t height = 0;
  float scale = 0.f;
  // Once one field is missing the later ones are not read; each failed read leaves its zero.
  int pos = chunk.Get(&width, startPos);
  if (pos >= 0)
    pos = chunk.Get(&height, pos);
  if (pos >= 0)
    pos = chunk.Get(&scale, pos);
  // A NaN or infinite scale would pass every later test and poison the editor's size.
  if (!std::isfinite(scale))
    scale = 0.f;

  const bool allRead = pos >= 0;
  if (mGraphics)
  {
    if (allRead && width != 0 && height != 0 && scale != 0.f)
      mGraphics->Resize(width, height, scale, true);
  }
  else
  {
    // A partial read is stored too, but its missing fields are zero, so OpenWindow() ignores it.
    // If only the width 800 was read, 800, 0, 0 is kept and the next editor opens at its factory
    // size.
    mRememberedWidth = width;
    mRememberedHeight = height;
    mRememberedScale = scale;
  }
  return allRead ? pos : -1;
}

void IGEditorDelegate::EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize)
{
  (void)viewWidth;
  (void)viewHeight;
  (void)needsPlatformResize;
}

} // namespace iplug::igraphics
