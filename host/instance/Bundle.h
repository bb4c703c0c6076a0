#pragma once
// One loaded plug-in bundle: finds the binary for this machine's architecture inside
// Varnel.aaxplugin/Contents/<arch>-linux/, loads it, starts it up and registers it.
// Instances made from it must be released before the Bundle is destroyed.

#include "host/instance/Description.h"
#include "host/instance/HostCollection.h"
#include "host/instance/HostServices.h"

#include <memory>
#include <string>
#include <vector>

namespace varnel::host {

class Bundle
{
public:
  // Loads, starts and registers; throws HostError naming the bundle and the fault.
  Bundle(const std::string& bundlePath, iplug::IRunLoop* loop);
  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  const std::string& Path() const { return mPath; }
  const std::string& BinaryPath() const { return mBinary; }
  const Description& GetDescription() const { return mCollection.GetDescription(); }
  HostServices& Services() { return mServices; }

  // "x86_64" or "aarch64": the architecture this host was built for.
  static const char* Architecture();
  // Contents/<arch>-linux/<name>.so of the bundle; throws HostError when it is missing.
  static std::string LocateBinary(const std::string& bundlePath);
  // The bundle next to the host's build folder.
  static std::string DefaultPath();

private:
  struct EntryPoints
  {
    ACFRegisterPluginProc registerPlugin = nullptr;
    ACFRegisterComponentProc registerComponent = nullptr;
    ACFGetClassFactoryProc getClassFactory = nullptr;
    ACFCanUnloadNowProc canUnloadNow = nullptr;
    ACFStartupProc startup = nullptr;
    ACFShutdownProc shutdown = nullptr;
    ACFGetSDKVersionProc getSDKVersion = nullptr;
  };

  void Load();
  void Register();
  std::string Fault(const std::string& what) const;
  void Unload();

  std::string mPath;
  std::string mBinary;
  void* mHandle = nullptr;
  EntryPoints mEntry;
  HostServices mServices;
  HostUnknown mUnknown;
  HostCollection mCollection;
  bool mStarted = false;
};

} // namespace varnel::host
