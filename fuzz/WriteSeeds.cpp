// Writes the state fuzzer's seed corpus as the effect itself saves it: a new instance's state,
// the state after its editor was opened and closed once, their short prefixes, and one too long.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/iplug/aax/IPlugAAX.h"
#include "plugin/Varnel.h"
#include "tests/support/FakeController.h"
#include "tests/support/NewEffect.h"

namespace {

constexpr AAX_CTypeID kVKT1 = AAX_FourCC("VKT1");

// Returns the chunk's data without its header, since the state fuzzer adds a header of its own to
// each input. A failed save gives an empty vector, which the size check in main turns into an
// error.
std::vector<unsigned char> SavedChunk(AAX_IEffectParameters* effect)
{
  uint32_t size = 0;
  effect->GetChunkSize(kVKT1, &size);
  std::vector<unsigned char> record(AAX_SPlugInChunkHeaderSize + size);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  if (effect->GetChunk(kVKT1, chunk) != AAX_SUCCESS)
    return {};
  return {chunk->mData, chunk->mData + chunk->mSize};
}

bool Write(const std::string& path, const std::vector<unsigned char>& bytes)
{
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write. A failing fclose counts as a failure too, because
  // buffered bytes may reach the disk only then.
  return std::fclose(file) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];

  AAX_IEffectParameters* effect = testhost::NewEffect();
  if (!effect)
  {
    std::fprintf(stderr, "cannot create an instance\n");
    return 1;
  }
  testhost::FakeController controller;
  controller.effect = effect;
  effect->Initialize(&controller);

  const std::vector<unsigned char> fresh = SavedChunk(effect);
  auto* varnel = dynamic_cast<Varnel*>(effect);
  varnel->OpenWindow(nullptr); // offscreen: closing it stores the editor's size and scale
  varnel->CloseWindow();
  const std::vector<unsigned char> edited = SavedChunk(effect);
  effect->Uninitialize();
  effect->Release();

  // The prefixes below depend on this check: once a size is wrong, the short-circuiting && never
  // forms an iterator past the end of the data.
  bool ok = fresh.size() == 84 && edited.size() == 84;
  ok = ok && Write(dir + "/seed-new", fresh) && Write(dir + "/seed84", edited);
  // The seeds are named after their length; seed0 is an empty file.
  for (size_t n : {0, 4, 8, 12, 36})
    ok = ok && Write(dir + "/seed" + std::to_string(n), {edited.begin(), edited.begin() + n});
  // 84 saved bytes plus 8 bytes of 0xff give a seed of 92 bytes.
  std::vector<unsigned char> tooLong = edited;
  tooLong.insert(tooLong.end(), 8, 0xff);
  ok = ok && Write(dir + "/seed-long", tooLong);
  if (!ok)
  {
    std::fprintf(stderr, "cannot write the seeds to %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
