#pragma once
// What the plug-in format passes to a new instance; the AAX format passes nothing.

namespace iplug {

struct InstanceInfo
{
};

} // namespace iplug
