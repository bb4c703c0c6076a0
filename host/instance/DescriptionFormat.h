#pragma once
// How `describe` shows a bundle's description and an instance's parameters: as text for
// people and as JSON.

#include "host/instance/Description.h"
#include "host/instance/ParameterTable.h"

#include <string>

namespace varnel::host {

struct DescribedBundle
{
  std::string path;
  std::string binary;
  const Description* description = nullptr;
  const std::vector<HostParameter>* parameters = nullptr; // of a new instance
};

std::string FourCCText(uint32_t code);  // 'IEF1'
std::string StemFormatText(uint32_t format); // "mono (0x00000001)"
std::string DescriptionText(const DescribedBundle& bundle);
std::string DescriptionJson(const DescribedBundle& bundle);

} // namespace varnel::host
