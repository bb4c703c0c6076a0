// Feeds one live instance, through the host's render path, blocks of arbitrary sample bit
// patterns and sizes with parameter changes in between, and checks after every block that the
// output of the engaged effect and all of its state are finite.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "config/EParams.h"
#include "tests/support/RenderedEffect.h"
#include "tests/support/StateFinite.h"

namespace {

constexpr int kMaxBlock = 1024;

void Check(bool ok, const char* what)
{
  if (!ok)
  {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Reads the input front to back; past its end every read gives zeros.
class Reader
{
public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  float sample()
  {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
      bits = bits << 8 | byte();
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
  }

private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // One instance for the whole run, as in a host session: state carries from input to input.
  static testhost::RenderedEffect* fx = new testhost::RenderedEffect;
  static std::vector<float> in[3], out[2];
  Reader r(data, size);
  while (!r.done())
  {
    const uint8_t op = r.byte();
    if (op < 0x40)
    {
      // A parameter change: a host parameter, or the editor's side-chain switch.
      const int idx = op % kNumParams;
      const double normalized = r.byte() / 255.0;
      if (idx == kExtSidechain)
        fx->SetExternalSidechain(normalized >= 0.5);
      else if (idx != kMeter)
        Check(fx->SetNormalized(idx, normalized), "parameter set");
      continue;
    }
    // A block: its size, whether a side chain is connected, then its samples.
    const int n = (r.byte() << 8 | r.byte()) % (kMaxBlock + 1);
    const bool sidechain = op & 1;
    for (auto& channel : in)
      channel.resize(n);
    for (auto& channel : out)
      channel.assign(n, 0.f);
    for (int i = 0; i < n; ++i)
      for (auto& channel : in)
        channel[i] = r.sample();
    const std::vector<float>* ins[2] = {&in[0], &in[1]};
    std::vector<float>* outs[2] = {&out[0], &out[1]};
    fx->Render(ins, sidechain ? &in[2] : nullptr, outs, 0, n);

    // Pass-through copies its input exactly, whatever it holds.
    if (fx->varnel->GetParam(kBypass)->Value() != 0.0)
      for (const auto& channel : out)
        for (float v : channel)
          Check(std::isfinite(v), "output finite");
    const char* field = FirstNonFiniteState(*fx->varnel);
    if (field)
      std::fprintf(stderr, "%s\n", field);
    Check(field == nullptr, "state finite");
  }
  return 0;
}
