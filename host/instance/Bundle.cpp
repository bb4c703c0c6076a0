/*
 * Turns a bundle path into a loaded, started and registered plug-in binary. The constructor runs
 * LocateBinary, Load and Register in that order; Load fills mEntry with the entry points that
 * Register and Unload call. Failures surface as HostError, mostly worded through Fault so that
 * they name the bundle. Unload serves both the destructor and a constructor that fails halfway.
 */
#include "host/instance/Bundle.h"

#include "host/HostError.h"
#include "host/instance/SharedObjectCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <dlfcn.h>

namespace varnel::host {
namespace fs = std::filesystem;

namespace {

// The cast to unsigned prints a negative code as its 32-bit pattern: -1 becomes 0xFFFFFFFF.
std::string Hex(int32_t code)
{
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}

} // namespace

const char* Bundle::Architecture()
{
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#else
#error "no bundle folder name for this architecture"
#endif
}

// Goes up two levels from the running executable: /w/build/host/tool looks for
// /w/build/Varnel.aaxplugin. If the link cannot be read or that folder does not exist, the path
// fixed at build time is used.
std::string Bundle::DefaultPath()
{
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
  {
    const fs::path besideBuild = exe.parent_path().parent_path() / "Varnel.aaxplugin";
    if (fs::is_directory(besideBuild, ec))
      return besideBuild.string();
  }
  return VARNEL_HOST_DEFAULT_BUNDLE;
}

std::string Bundle::LocateBinary(const std::string& bundlePath)
{
  // Passing an error_code makes these checks return false on a file system error instead of
  // throwing, so the caller gets a HostError.
  std::error_code ec;
  const fs::path contents = fs::path(bundlePath) / "Contents";
  if (!fs::is_directory(bundlePath, ec))
    throw HostError("bundle " + bundlePath + " does not exist");
  if (!fs::is_directory(contents, ec))
    throw HostError("bundle " + bundlePath + " has no Contents folder");

  const std::string wanted = std::string(Architecture()) + "-linux";
  // The binary carries the bundle's name without the extension: Varnel.aaxplugin -> Varnel.so.
  fs::path folder = fs::path(bundlePath).lexically_normal();
  // A trailing slash leaves the last path element empty; without this step the name sought would
  // be just ".so".
  if (folder.filename().empty()) // "Varnel.aaxplugin/"
    folder = folder.parent_path();
  const std::string stem = folder.stem().string();
  const fs::path binary = contents / wanted / (stem + ".so");
  if (fs::is_regular_file(binary, ec))
    return binary.string();

  // Needed only for the error text: the other architectures' folders, sorted because directory
  // order is unspecified. The size test skips a folder named just "-linux".
  std::vector<std::string> held;
  for (const auto& entry : fs::directory_iterator(contents, ec))
  {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name.size() > 6 && name.ends_with("-linux") && name != wanted)
      held.push_back(name);
  }
  std::sort(held.begin(), held.end());
  std::string list;
  for (const auto& name : held)
    list += (list.empty() ? "" : ", ") + name;
  // Tells a folder that lacks the binary apart from a folder that is absent.
  if (fs::is_directory(contents / wanted, ec))
    throw HostError("bundle " + bundlePath + ": " + wanted + " holds no " + stem + ".so");
  throw HostError("bundle " + bundlePath + " has no " + wanted + " binary; it holds: " + (list.empty() ? "none" : list));
}

Bundle::Bundle(const std::string& bundlePath, iplug::IRunLoop* loop)
    : mPath(bundlePath), mServices(loop), mUnknown(mServices)
{
  // Stays outside the try block, since nothing is loaded yet that Unload would have to undo.
  mBinary = LocateBinary(bundlePath);
  try
  {
    Load();
    Register();
  }
  catch (...)
  {
    // The destructor does not run when a constructor throws, so the partial load is undone here.
    Unload();
    throw;
  }
}

Bundle::~Bundle()
{
  Unload();
}

std::string Bundle::Fault(const std::string& what) const
{
  return "bundle " + mPath + ": " + what;
}

void Bundle::Load()
{
  // Comes before dlopen, so a file refused here has run none of its code. The error is rethrown
  // with the bundle's name added.
  try
  {
    CheckSharedObject(mBinary);
  }
  catch (const HostError& e)
  {
    throw HostError(Fault(std::string("cannot load its binary: ") + e.what()));
  }
  // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
  // keeps the binary's symbols from serving libraries loaded later.
  mHandle = ::dlopen(mBinary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle)
  {
    const char* error = ::dlerror();
    throw HostError(Fault(std::string("cannot load its binary: ") + (error ? error : "unknown error")));
  }
  // Collects every absent name, so one error lists them all.
  std::string missing;
  auto find = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(mHandle, name));
    if (!slot)
      missing += (missing.empty() ? "" : ", ") + std::string(name);
  };
  find(mEntry.registerPlugin, "ACFRegisterPlugin");
  find(mEntry.registerComponent, "ACFRegisterComponent");
  find(mEntry.getClassFactory, "ACFGetClassFactory");
  find(mEntry.canUnloadNow, "ACFCanUnloadNow");
  find(mEntry.startup, "ACFStartup");
  find(mEntry.shutdown, "ACFShutdown");
  find(mEntry.getSDKVersion, "ACFGetSDKVersion");
  if (!missing.empty())
    throw HostError(Fault(mBinary + " lacks the entry points " + missing));

  const ACFRESULT started = mEntry.startup(&mUnknown);
  if (started != ACF_OK)
    throw HostError(Fault("ACFStartup failed with " + Hex(started)));
  // Set only after ACF_OK; Unload calls shutdown on the strength of this flag.
  mStarted = true;
}

void Bundle::Register()
{
  mUnknown.SetCollection(&mCollection);
  IACFPluginDefinition* definition = nullptr;
  const ACFRESULT result = mEntry.registerPlugin(&mUnknown, &definition);
  // Detached before the result is examined, so the error paths below also leave no collection set.
  mUnknown.SetCollection(nullptr);
  if (result != ACF_OK)
  {
    std::string detail;
    for (const auto& message : mServices.TakeMessages())
      detail = message; // the last report says most about the failure
    throw HostError(Fault("registration failed with AAX result " + std::to_string(result) +
                          (detail.empty() ? "" : " (" + detail + ")")));
  }
  if (!definition)
    throw HostError(Fault("registration succeeded but handed back no plug-in definition"));
  // The host needs only to know that a definition came back, so it gives up its reference at once.
  definition->Release();
  if (!mCollection.HasEffect())
    throw HostError(Fault("registration described no effect"));

  // Optional: if the call fails, the described version keeps its earlier value and the bundle
  // still loads.
  uint64_t version = 0;
  if (mEntry.getSDKVersion(&version) == ACF_OK)
    mCollection.SetSDKVersion(version);
}

void Bundle::Unload()
{
  // Only unload a binary that reports no live objects: a leak must not become a crash.
  const bool canUnload = mEntry.canUnloadNow && mEntry.canUnloadNow(&mUnknown) == ACF_OK;
  // Copes with a load that stopped early: an absent canUnloadNow counts as a refusal, shutdown
  // needs a successful startup, and dlclose needs a handle. After a refusal the binary stays
  // mapped and only the handle is dropped.
  if (mStarted)
    mEntry.shutdown(&mUnknown);
  mStarted = false;
  if (mHandle && canUnload)
    ::dlclose(mHandle);
  mHandle = nullptr;
}

} // namespace varnel::host
