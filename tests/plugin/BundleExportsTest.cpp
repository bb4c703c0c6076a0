/*
 * Checks the plug-in library named by VARNEL_BUNDLE_SO as a host meets it. One test has nm list
 * the names the library defines for the dynamic linker and compares them with kEntryPoints as
 * sets, so a missing and an extra name both fail; the other loads it and looks the same names up.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::set<std::string> kEntryPoints{"ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory",
                                         "ACFCanUnloadNow",   "ACFStartup",           "ACFShutdown",
                                         "ACFGetSDKVersion"};

// Names of the symbols the library defines in its dynamic symbol table.
std::set<std::string> DefinedDynamicSymbols(const char* path)
{
  const std::string command = std::string("nm -D --defined-only '") + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::set<std::string> names;
  if (!pipe)
    return names;
  char line[1024];
  while (std::fgets(line, sizeof(line), pipe))
  {
    // "<address> <type> <name>"
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name)
      names.insert(name);
  }
  // pclose gives the status the command ended with, so a missing nm or library fails here and not
  // just as an empty set.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return names;
}

} // namespace

TEST(Bundle, ExportsExactlyTheSevenEntryPoints)
{
  EXPECT_EQ(DefinedDynamicSymbols(VARNEL_BUNDLE_SO), kEntryPoints);
}

TEST(Bundle, LoadsAndResolvesEveryEntryPoint)
{
  void* bundle = dlopen(VARNEL_BUNDLE_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(bundle, nullptr) << dlerror();
  for (const std::string& name : kEntryPoints)
    EXPECT_NE(dlsym(bundle, name.c_str()), nullptr) << name;
  EXPECT_EQ(dlsym(bundle, "_ZN5iplug8MakePlugERKNS_12InstanceInfoE"), nullptr) << "the factory must stay hidden";
  EXPECT_EQ(dlclose(bundle), 0);
}
