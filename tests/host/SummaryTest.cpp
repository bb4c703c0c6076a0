/*
 * Checks the one-line render summary, above all when the remarks on input peak and clipping appear
 * and in which order.
 */
#include "host/render/Summary.h"

#include <gtest/gtest.h>

namespace varnel::host {
namespace {

TEST(Summary, SaysWhenTheInputPeaksAboveFullScaleAndHowManySamplesWereClipped)
{
  struct Case
  {
    double peakIn;
    // An absent count and a count of 0 both leave the clipping remark out; exactly 1 takes the
    // singular.
    std::optional<int64_t> clipped;
    std::string tail; // after "meter 0.500"
  };
  const Case cases[] = {
    { 1.0, std::nullopt, "" },
    { 1.0, 0, "" },
    { 1.0, 1, "; 1 sample clipped at full scale in the output" },
    { 0.5, 2743, "; 2743 samples clipped at full scale in the output" },
    { 2.0, std::nullopt, "; the input peaks above full scale" },
    { 2.0, 12, "; the input peaks above full scale; 12 samples clipped at full scale in the output" },
  };
  for (const auto& c : cases)
  {
    RenderSummary s;
    s.frames = 480;
    s.latency = 64;
    // A peak of 1.0 is full scale itself and draws no remark; 2.0 lies above it.
    s.peakIn = c.peakIn;
    s.peakOut = 1.0;
    s.meter = 0.5;
    s.clipped = c.clipped;
    EXPECT_EQ(FormatSummary(s), "480 frames, latency 64 samples, peak in " + FormatDbfs(c.peakIn) +
                                    ", peak out 0.0 dBFS, meter 0.500" + c.tail);
  }
}

} // namespace
} // namespace varnel::host
