#pragma once
// An effect instance at 48 kHz with its buffers, driven the way the framework drives it.

#include <memory>
#include <vector>

#include "config/EParams.h"
#include "tests/support/VarnelFixture.h"
#include "tests/support/VarnelInspector.h"

constexpr double kRate = 48000.0;

struct ProcessFixture
{
  std::unique_ptr<Varnel> varnel = MakeVarnel();
  VarnelInspector in{*varnel};

  // A stereo configuration: both outputs connected.
  explicit ProcessFixture(int connectedOutputs = 2)
  {
    varnel->SetChannelConnections(iplug::kInput, 0, 2, true);
    varnel->SetChannelConnections(iplug::kOutput, 0, connectedOutputs, true);
    varnel->SetSampleRate(kRate);
    varnel->OnReset();
  }

  // Stores a value in the parameter and runs the mapping, as a host change does.
  void Change(int idx, double value)
  {
    varnel->GetParam(idx)->Set(value);
    varnel->OnParamChange(idx);
  }

  // Processes frames [start, start + n) of the four input channels into the outputs.
  void Process(const std::vector<double>* inputs[4], std::vector<double>* outputs[2], int start, int n)
  {
    double* ins[4];
    for (int c = 0; c < 4; ++c)
      ins[c] = const_cast<double*>(inputs[c]->data()) + start;
    double* outs[2] = {outputs[0]->data() + start, outputs[1]->data() + start};
    varnel->ProcessBlock(ins, outs, n);
  }
};

// Four input channels and two outputs of a given length, all zero.
struct Buffers
{
  explicit Buffers(int frames) : in(4, std::vector<double>(frames, 0.0)), out(2, std::vector<double>(frames, 0.0)) {}
  std::vector<std::vector<double>> in, out;
  const std::vector<double>* inputs[4] = {&in[0], &in[1], &in[2], &in[3]};
  std::vector<double>* outputs[2] = {&out[0], &out[1]};
};
