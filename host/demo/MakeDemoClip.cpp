// Writes the demo clip as a 24-bit stereo WAV file: make-demo-clip OUT.wav
#include "host/demo/DemoClip.h"

#include <sndfile.h>

#include <cstdio>
#include <string>
#include <vector>

// Exits with 2 for wrong usage, 1 if the file cannot be written and 0 on success.
int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: varnel-demo-clip OUT.wav\n");
    return 2;
  }
  const varnel::demo::StereoBuffer clip = varnel::demo::MakeDemoClip();
  const std::string target = argv[1];
  // The temporary sits beside the target, so the rename stays within one folder and the target
  // changes only once the data is written.
  const std::string temp = target + ".part";

  SF_INFO info {};
  info.samplerate = clip.sampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
  SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
  if (!file)
  {
    // With no handle from the failed open, a null one asks libsndfile for its last general error.
    std::fprintf(stderr, "varnel-demo-clip: %s: %s\n", target.c_str(), sf_strerror(nullptr));
    return 1;
  }
  std::vector<double> interleaved(clip.left.size() * 2);
  for (size_t i = 0; i < clip.left.size(); ++i)
  {
    interleaved[2 * i] = clip.left[i];
    interleaved[2 * i + 1] = clip.right[i];
  }
  const auto frames = static_cast<sf_count_t>(clip.left.size());
  const bool ok = sf_writef_double(file, interleaved.data(), frames) == frames;
  // Closing completes the file, so it has to come before the rename.
  sf_close(file);
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0)
  {
    std::remove(temp.c_str());
    std::fprintf(stderr, "varnel-demo-clip: %s: cannot write\n", target.c_str());
    return 1;
  }
  return 0;
}
