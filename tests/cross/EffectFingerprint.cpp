// Runs the whole effect (block processing with its double buffers) over a
// fixed signal at several settings and prints one hash of the output bit
// patterns per case. The host's files carry float32 samples, whose rounding
// hides most last-bit differences of the double chain; these hashes do not.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/iplug/InstanceInfo.h"
#include "platform/iplug/MakePlug.h"
#include "config/EParams.h"
#include "plugin/Varnel.h"
#include "tests/support/BitHash.h"
#include "tests/support/Noise.h"

namespace
{

using testsupport::BitHash;
using testsupport::Noise;

struct Setting
{
  int param;
  double value;
};

struct Case
{
  const char* name;
  double rate;
  int block;                 // frames per ProcessBlock call
  std::vector<Setting> start; // applied before the first block
  std::vector<Setting> later; // applied at the middle of the signal
};

// Main pair, then the side-chain pair: bursts at stepped levels with a
// different rhythm on the side chain, in plain arithmetic only.
std::vector<std::vector<double>> makeInputs(int frames)
{
  const double levels[] = {1.0, 0.3981, 0.1585, 0.0631, 0.02512, 0.0040};
  std::vector<std::vector<double>> in(4, std::vector<double>(frames));
  Noise noise(0x0ddba11cafeULL);
  for (int n = 0; n < frames; ++n)
  {
    const int segment = n / 6000;
    const double p = (n % 150) / 75.0 - 1.0;
    const double tone = 4.0 * p * (1.0 - (p < 0 ? -p : p));
    const double main = levels[segment % 6] * (segment % 2 ? tone : noise.next());
    in[0][n] = main;
    in[1][n] = -0.6 * main + 0.1 * noise.next();
    const double key = levels[(n / 9000) % 6] * noise.next();
    in[2][n] = key;
    in[3][n] = 0.5 * key;
  }
  return in;
}

void apply(Varnel& v, const std::vector<Setting>& settings)
{
  for (const Setting& s : settings)
  {
    v.GetParam(s.param)->Set(s.value);
    v.OnParamChange(s.param);
  }
}

void run(const Case& c)
{
  constexpr int kFrames = 96000;
  const std::vector<std::vector<double>> in = makeInputs(kFrames);
  std::vector<std::vector<double>> out(2, std::vector<double>(kFrames));

  std::unique_ptr<Varnel> v(static_cast<Varnel*>(iplug::MakePlug(iplug::InstanceInfo{})));
  v->SetChannelConnections(iplug::kInput, 0, 4, true);
  v->SetChannelConnections(iplug::kOutput, 0, 2, true);
  v->SetSampleRate(c.rate);
  apply(*v, c.start);
  v->OnReset();

  for (int pos = 0; pos < kFrames; pos += c.block)
  {
    if (pos <= kFrames / 2 && kFrames / 2 < pos + c.block)
      apply(*v, c.later);
    const int n = pos + c.block <= kFrames ? c.block : kFrames - pos;
    double* ins[4];
    for (int ch = 0; ch < 4; ++ch)
      ins[ch] = const_cast<double*>(in[ch].data()) + pos;
    double* outs[2] = {out[0].data() + pos, out[1].data() + pos};
    v->ProcessBlock(ins, outs, n);
  }

  BitHash h;
  for (int n = 0; n < kFrames; ++n)
  {
    h.add(out[0][n]);
    h.add(out[1][n]);
  }
  h.add(v->GetParam(kMeter)->Value());
  std::printf("%-22s %016llx\n", c.name, static_cast<unsigned long long>(h.value()));
}

} // namespace

int main()
{
  const Case cases[] = {
    {"defaults", 48000.0, 512, {}, {}},
    {"oversampling", 48000.0, 512, {{kOversampling, 1}}, {}},
    {"medium", 48000.0, 512, {{kThreshold, 0.5}, {kCompression, 6.0}}, {}},
    {"medium-os", 48000.0, 512, {{kThreshold, 0.5}, {kCompression, 6.0}, {kOversampling, 1}}, {}},
    {"deep-os", 48000.0, 256,
     {{kThreshold, -1.0}, {kCompression, 20.0}, {kOutputGain, 6.0}, {kHPF, 150.0}, {kMix, 70.0}, {kOversampling, 1}},
     {}},
    {"sidechain", 48000.0, 512, {{kThreshold, 0.3}, {kCompression, 8.0}, {kExtSidechain, 1}}, {}},
    {"sidechain-os", 48000.0, 512, {{kThreshold, 0.3}, {kCompression, 8.0}, {kExtSidechain, 1}, {kOversampling, 1}},
     {}},
    {"changes-44k1", 44100.0, 37, {{kThreshold, 0.2}, {kCompression, 4.0}},
     {{kOversampling, 1}, {kThreshold, 1.5}, {kMix, 35.0}, {kHPF, 300.0}}},
    {"bypassed-half", 96000.0, 1000, {{kThreshold, 0.0}, {kCompression, 10.0}}, {{kBypass, 0}}},
  };
  for (const Case& c : cases)
    run(c);
  return 0;
}
