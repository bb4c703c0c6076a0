// Samples no audio source gives (NaN, infinities, values far beyond full scale), on the main
// inputs or the side chain, rendered through the host's interfaces: the output stays finite,
// no state keeps an overflow, and once ordinary material returns the output is again what an
// instance that never saw the bad samples gives.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "config/EParams.h"
#include "tests/support/RenderedEffect.h"
#include "tests/support/StateFinite.h"
#include "tests/support/TestSignal.h"
#include "tests/support/VarnelInspector.h"

namespace {

constexpr int kRateHz = 48000;
constexpr int kBlock = 256;
constexpr int kLead = kRateHz / 2;     // ordinary material before the bad samples
constexpr int kBad = kRateHz / 1000;   // 1 ms of bad samples
constexpr int kAfter = 4 * kRateHz;    // ordinary material after them
constexpr int kCompared = kRateHz;     // the last second must match the clean instance
constexpr int kTotal = kLead + kBad + kAfter;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

struct HostileCase
{
  const char* name;
  std::function<float(int)> sample; // the i-th bad sample
};

const std::vector<HostileCase>& HostileCases()
{
  static const std::vector<HostileCase> cases = {
    {"NaN", [](int) { return kNaN; }},
    {"PlusInfinity", [](int) { return kInf; }},
    {"MinusInfinity", [](int) { return -kInf; }},
    {"InfinitiesOfBothSigns", [](int i) { return i % 2 ? -kInf : kInf; }},
    {"FloatMax", [](int) { return kMax; }},
    {"MinusFloatMax", [](int) { return -kMax; }},
    {"FloatMaxAlternating", [](int i) { return i % 2 ? -kMax : kMax; }},
    {"1e30", [](int) { return 1e30f; }},
    {"1e30Alternating", [](int i) { return i % 2 ? -1e30f : 1e30f; }},
    {"1e10", [](int) { return 1e10f; }},
    {"Plus40dBFS", [](int i) { return i % 4 < 2 ? 100.f : -100.f; }},
    {"NaNAndHugeMixed", [](int i) { return i % 3 == 0 ? kNaN : i % 3 == 1 ? -1e30f : kInf; }},
    {"Subnormal", [](int i) { return i % 2 ? -std::numeric_limits<float>::denorm_min() : std::numeric_limits<float>::denorm_min(); }},
  };
  return cases;
}

struct Route
{
  const char* name;
  bool sidechain;    // the bad samples arrive on the side chain, which the detector listens to
  bool oversampling;
};

constexpr Route kRoutes[] = {
  {"Main", false, false},
  {"MainOversampled", false, true},
  {"Sidechain", true, false},
  {"SidechainOversampled", true, true},
};

struct Material
{
  std::vector<float> left, right, side;
};

Material Ordinary()
{
  const StereoSignal s = MakeTestSignal(kTotal);
  Material m;
  for (int i = 0; i < kTotal; ++i)
  {
    m.left.push_back(static_cast<float>(s.left[i]));
    m.right.push_back(static_cast<float>(s.right[i]));
    m.side.push_back(static_cast<float>(s.side[i]));
  }
  return m;
}

void Configure(testhost::RenderedEffect& fx, const Route& route)
{
  ASSERT_TRUE(fx.Set(kThreshold, 1.0)); // -48 dB: the material is compressed throughout
  ASSERT_TRUE(fx.Set(kCompression, 4.0));
  ASSERT_TRUE(fx.Set(kOversampling, route.oversampling ? 1.0 : 0.0));
  fx.SetExternalSidechain(route.sidechain);
}

// Renders the whole material in blocks; after each block, check(start, n).
template <class Check>
void RenderAll(testhost::RenderedEffect& fx, const Material& m, std::vector<float> (&out)[2], Check check)
{
  out[0].assign(kTotal, 0.f);
  out[1].assign(kTotal, 0.f);
  const std::vector<float>* in[2] = {&m.left, &m.right};
  std::vector<float>* outs[2] = {&out[0], &out[1]};
  for (int start = 0; start < kTotal; start += kBlock)
  {
    const int n = std::min(kBlock, kTotal - start);
    fx.Render(in, &m.side, outs, start, n);
    check(start, n);
  }
}

void ExpectStateFinite(Varnel& varnel, const std::string& where)
{
  const char* field = FirstNonFiniteState(varnel);
  EXPECT_EQ(field, nullptr) << field << " not finite " << where;
  EXPECT_LE(VarnelInspector(varnel).mVUValue, 1.5) << where;
}

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Route& r, std::ostream* os) { *os << r.name; }

class HostileSamples : public testing::TestWithParam<std::tuple<HostileCase, Route>>
{
};

TEST_P(HostileSamples, OutputAndStateStayFiniteAndTheEffectRecovers)
{
  const auto& [hostile, route] = GetParam();
  const Material ordinary = Ordinary();
  Material bad = ordinary;
  for (int i = 0; i < kBad; ++i)
  {
    const float v = hostile.sample(i);
    if (route.sidechain)
      bad.side[kLead + i] = v;
    else
    {
      bad.left[kLead + i] = v;
      bad.right[kLead + i] = i % 2 ? ordinary.right[kLead + i] : v; // one channel, then both
    }
  }

  testhost::RenderedEffect clean, hit;
  Configure(clean, route);
  Configure(hit, route);
  std::vector<float> cleanOut[2], hitOut[2];
  RenderAll(clean, ordinary, cleanOut, [](int, int) {});
  RenderAll(hit, bad, hitOut, [&](int start, int n) {
    for (int c = 0; c < 2; ++c)
      for (int i = start; i < start + n; ++i)
        ASSERT_TRUE(std::isfinite(hitOut[c][i])) << "channel " << c << ", frame " << i << ": " << hitOut[c][i];
    if (start <= kLead + kBad && kLead < start + n)
      ExpectStateFinite(*hit.varnel, "after the block at frame " + std::to_string(start));
  });
  ExpectStateFinite(*hit.varnel, "at the end");

  double largest = 0.0;
  for (int c = 0; c < 2; ++c)
    for (int i = kTotal - kCompared; i < kTotal; ++i)
      largest = std::max(largest, static_cast<double>(std::fabs(hitOut[c][i] - cleanOut[c][i])));
  EXPECT_LE(largest, 1e-6) << "largest difference in the last second";
}

std::string CaseName(const testing::TestParamInfo<HostileSamples::ParamType>& info)
{
  return std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileSamples,
                         testing::Combine(testing::ValuesIn(HostileCases()), testing::ValuesIn(kRoutes)), CaseName);

} // namespace
