#pragma once
// The instance factory each plug-in defines; the format wrapper's creation procedure calls it.
// It never returns null: it fails by an exception.

namespace iplug {

class IPlugAAX;
struct InstanceInfo;

IPlugAAX* MakePlug(const InstanceInfo& info);

} // namespace iplug
