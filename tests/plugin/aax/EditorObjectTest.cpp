/*
 * Opens and closes the editor object through the host's interfaces, without a window, and checks
 * sizes, pixel copying and lifetime. The effect is initialised first, then the editor object on
 * the same controller; a container that just records sizes takes the place of a window. Closing
 * leaves the size behind in the effect, which the following save writes out, and the object count
 * at the end shows whether anything leaked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/aax/CACFUnknown.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/aax/AAX_CEffectGUI_IPLUG.h"
#include "platform/iplug/aax/IPlugAAX.h"
#include "plugin/Varnel.h"
#include "tests/support/FakeController.h"

namespace {

struct OffscreenContainer : AAX_IViewContainer
{
  int32_t GetType() override { return AAX_eViewContainer_Type_NULL; }
  void* GetPtr() override { return nullptr; }
  AAX_Result SetViewSize(const AAX_Point& size) override
  {
    sizes.push_back(size);
    return AAX_SUCCESS;
  }
  std::vector<AAX_Point> sizes;
};

// Trades the reference that comes with a new object for one on the wanted interface: the query
// adds a reference and the original is released, so the caller ends up owning exactly one.
template <class T>
T* Query(IACFUnknown* unknown, acfIID iid)
{
  void* iface = nullptr;
  EXPECT_EQ(unknown->QueryInterface(iid, &iface), ACF_OK);
  unknown->Release();
  return static_cast<T*>(iface);
}

TEST(EditorObject, OpensOffscreenInTheContainerAndClosesAgain)
{
  // Compared with the count at the end, so objects alive before the test do not matter.
  const int32_t before = CACFUnknown::GetActiveObjectCount();
  testhost::FakeController controller;
  auto* effect = Query<AAX_IEffectParameters>(iplug::IPlugAAX::Create(), IID_AAX_IEffectParameters);
  auto* varnel = dynamic_cast<Varnel*>(effect);
  controller.effect = effect;
  ASSERT_EQ(effect->Initialize(&controller), AAX_SUCCESS);

  auto* gui = Query<AAX_IEffectGUI>(iplug::AAX_CEffectGUI_IPLUG::Create(), IID_AAX_IEffectGUI);
  ASSERT_EQ(gui->Initialize(&controller), AAX_SUCCESS);
  ASSERT_EQ(gui->CreateViewContents(), AAX_SUCCESS);
  AAX_Point size;
  EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.horz, 718.f);
  EXPECT_EQ(size.vert, 271.f);

  OffscreenContainer container;
  ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
  ASSERT_NE(varnel->GetUI(), nullptr);
  ASSERT_EQ(container.sizes.size(), 1u);
  EXPECT_EQ(container.sizes[0].horz, 718.f);
  EXPECT_EQ(container.sizes[0].vert, 271.f);

  const int w = varnel->GetUI()->BackBufferWidth();
  const int h = varnel->GetUI()->BackBufferHeight();
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
  // The row length grows with the width here, so it is the wrong width that is refused; the next
  // call has the right width and rows one byte short.
  EXPECT_EQ(gui->GetViewPixels(pixels.data(), w + 1, h, 4 * (w + 1)), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(gui->GetViewPixels(pixels.data(), w, h, 4 * w - 1), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(gui->GetViewPixels(nullptr, w, h, 4 * w), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(gui->GetViewPixels(pixels.data(), w, h, 4 * w), AAX_SUCCESS);

  // A null container is the request to close, and the UI goes with it.
  ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(varnel->GetUI(), nullptr);
  EXPECT_EQ(gui->GetViewPixels(pixels.data(), w, h, 4 * w), AAX_ERROR_NULL_OBJECT);

  // Closing remembered the size, which the next save writes.
  std::vector<unsigned char> record(AAX_SPlugInChunkHeaderSize + 84);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  ASSERT_EQ(effect->GetChunk(AAX_FourCC("VKT1"), chunk), AAX_SUCCESS);
  int32_t width = 0, height = 0;
  float scale = 0.f;
  std::memcpy(&width, chunk->mData, 4);
  std::memcpy(&height, chunk->mData + 4, 4);
  std::memcpy(&scale, chunk->mData + 8, 4);
  EXPECT_EQ(width, 718);
  EXPECT_EQ(height, 271);
  EXPECT_EQ(scale, 1.f);

  // The editor object keeps the instance alive until it is uninitialised.
  effect->Uninitialize();
  EXPECT_EQ(effect->Release(), 1u);
  EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(gui->Release(), 0u);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before);
}

} // namespace
