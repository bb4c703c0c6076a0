/*
 * Creates the parameter objects and routes changes between them and the editor. A change from an
 * editor control is stored in its parameter and then announced through OnParamChange. Opening the
 * editor or restoring state sends the stored values the other way, which by default ends in
 * OnParamChangeUI.
 */
#include "platform/iplug/IEditorDelegate.h"

#include <memory>

namespace iplug {

IEditorDelegate::IEditorDelegate(int nParams)
{
  try
  {
    for (int i = 0; i < nParams; ++i)
    {
      // The unique_ptr holds the parameter until Add has returned, so an exception from Add cannot
      // leak it.
      auto param = std::make_unique<IParam>();
      mParams.Add(param.get());
      param.release();
    }
  }
  catch (...)
  {
    // The class destructor does not run when the constructor throws, so the parameters added so
    // far are deleted here.
    mParams.Empty(true);
    throw;
  }
}

IEditorDelegate::~IEditorDelegate() { mParams.Empty(true); }

void IEditorDelegate::OnParamChange(int paramIdx, EParamSource source, int sampleOffset)
{
  (void)source;
  (void)sampleOffset;
  OnParamChange(paramIdx);
}

void IEditorDelegate::OnParamReset(EParamSource source)
{
  for (int i = 0; i < NParams(); ++i)
  {
    OnParamChange(i, source, -1);
    OnParamChangeUI(i, source);
  }
}

void IEditorDelegate::OnRestoreState()
{
  for (int i = 0; i < NParams(); ++i)
    SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

void IEditorDelegate::OnUIOpen()
{
  for (int i = 0; i < NParams(); ++i)
    SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  (void)value;
  (void)normalized;
  OnParamChangeUI(paramIdx, kDelegate);
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  // Stored first, so an OnParamChange override that reads the parameter sees the new value.
  param->SetNormalized(normalizedValue);
  OnParamChange(paramIdx, kUI, -1);
}

void IEditorDelegate::SetEditorSize(int width, int height)
{
  mEditorWidth = width;
  mEditorHeight = height;
}

void IEditorDelegate::SetSizeConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
  mMinWidth = minWidth;
  mMaxWidth = maxWidth;
  mMinHeight = minHeight;
  mMaxHeight = maxHeight;
}

} // namespace iplug
