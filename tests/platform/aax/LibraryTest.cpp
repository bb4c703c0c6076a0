/*
 * Checks the library layer between a host and a plug-in: reference counting, the wrappers around
 * host interfaces, result checking, and the exported entry points. Recording fakes stand in for
 * the host and keep the calls, traces and asserts they receive. Startup connects the host's
 * services and run loop to global state and shutdown disconnects them, so the tests pair the two
 * calls. Registration runs a description function that each case swaps through a global.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_CheckedResult.h"
#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_Init.h"
#include "platform/aax/AAX_VCollection.h"
#include "platform/aax/CACFUnknown.h"
#include "platform/aax/IRunLoop.h"
#include "tests/support/FakeHostUnknown.h"
#include "tests/support/RecordingHost.h"

// Declared outside the unnamed namespace so that it links to the definition that
// GetEffectDescriptions calls.
extern std::function<AAX_Result(AAX_ICollection*)> gTestDescription;

namespace {

using testhost::FakeHostUnknown;
using testhost::RecordingCollection;
using testhost::RecordingHostServices;

// Reports its own destruction through a reference, so the flag must outlive the object.
struct Probe : CACFUnknown
{
  explicit Probe(bool& destroyed) : mDestroyed(destroyed) {}
  ~Probe() override { mDestroyed = true; }
  bool& mDestroyed;
};

TEST(CACFUnknown, LastReleaseDeletesAndUnloadWaitsForLiveObjects)
{
  // The count is global to the process, so the checks compare with this starting value instead of
  // assuming zero.
  const int32_t before = CACFUnknown::GetActiveObjectCount();
  bool destroyed = false;
  auto* probe = new Probe(destroyed);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before + 1);
  EXPECT_EQ(ACFCanUnloadNow(nullptr), ACF_FALSE);

  // The first added reference gives 2, which shows that a new object starts with one reference
  // owned by its creator.
  EXPECT_EQ(probe->InternalAddRef(), 2u);
  EXPECT_EQ(probe->InternalRelease(), 1u);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(probe->InternalRelease(), 0u);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before);
  // Unloading depends on the global count, so ACF_OK can be expected only if no other object was
  // alive at the start.
  if (before == 0)
  {
    EXPECT_EQ(ACFCanUnloadNow(nullptr), ACF_OK);
  }
}

TEST(Wrappers, WithoutHostInterfaceEveryCallAnswersNullObject)
{
  AAX_VCollection collection(nullptr);
  EXPECT_EQ(collection.NewDescriptor(), nullptr);
  EXPECT_EQ(collection.AddPackageName("x"), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(collection.SetManufacturerName("x"), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(collection.SetPackageVersion(1), AAX_ERROR_NULL_OBJECT);

  AAX_VEffectDescriptor descriptor(nullptr);
  // The descriptor passed here is a valid pointer, so the error comes from the missing host
  // collection and not from the argument.
  EXPECT_EQ(collection.AddEffect("id", &descriptor), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(descriptor.NewComponentDescriptor(), nullptr);
  EXPECT_EQ(descriptor.AddName("x"), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(descriptor.AddCategory(2), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(descriptor.AddComponent(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(descriptor.AddProcPtr(nullptr, 0), AAX_ERROR_NULL_OBJECT);
}

TEST(Wrappers, AddEffectRefusesNullDescriptorAndHandsTheHostItsOwn)
{
  RecordingCollection host;
  AAX_VCollection collection(&host);
  EXPECT_EQ(collection.AddEffect("id", nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(host.effects.empty());

  AAX_IEffectDescriptor* wrapper = collection.NewDescriptor();
  ASSERT_NE(wrapper, nullptr);
  ASSERT_EQ(host.descriptors.size(), 1u);
  // The caller gets a wrapper, not the host's object. AddEffect must therefore unwrap it again, as
  // the pointer comparison after registration checks.
  EXPECT_NE(wrapper, host.descriptors[0].get());
  EXPECT_EQ(wrapper->AddName("Name"), AAX_SUCCESS);
  EXPECT_EQ(host.descriptors[0]->names, std::vector<std::string>{"Name"});

  EXPECT_EQ(collection.AddEffect("com.example.fx", wrapper), AAX_SUCCESS);
  ASSERT_EQ(host.effects.size(), 1u);
  EXPECT_EQ(host.effects[0].first, "com.example.fx");
  EXPECT_EQ(host.effects[0].second, host.descriptors[0].get());

  // When the host supplies no descriptor the caller gets null, rather than a wrapper around
  // nothing.
  host.nullDescriptor = true;
  EXPECT_EQ(collection.NewDescriptor(), nullptr);
}

class WithHostServices : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The services must be in place before startup, which fetches them from the host.
    host.services = &services;
    ASSERT_EQ(ACFStartup(&host), ACF_OK);
  }
  void TearDown() override
  {
    ACFShutdown(&host);
    // The registration test stores a lambda that refers to its locals, so it must not stay behind
    // for later tests.
    gTestDescription = nullptr;
  }

  RecordingHostServices services;
  FakeHostUnknown host;
};

TEST_F(WithHostServices, CheckedResultAcceptsOnlySuccessAndTracesTheThrow)
{
  EXPECT_NO_THROW(AAX_CheckedResult ok = AAX_SUCCESS; (void)ok;);
  try
  {
    AAX_CheckedResult err;
    // The assignment itself throws on a failing code, so the next line is reached only if the
    // check did not work.
    err = AAX_ERROR_INVALID_CHUNK_ID;
    FAIL() << "no exception";
  }
  catch (const AAX::Exception::ResultError& e)
  {
    EXPECT_EQ(e.Result(), AAX_ERROR_INVALID_CHUNK_ID);
  }
  ASSERT_EQ(services.traces.size(), 1u);
  EXPECT_EQ(services.traces[0], "AAX_CheckedResult - throwing AAX_ERROR_INVALID_CHUNK_ID (-20007)");
}

TEST_F(WithHostServices, AssertReportsReachTheHostUntilShutdown)
{
  EXPECT_EQ(AAX_CHostServices::HandleAssertFailure("file.cpp", 12, "err == AAX_SUCCESS", 1), AAX_SUCCESS);
  ASSERT_EQ(services.asserts.size(), 1u);
  EXPECT_EQ(services.asserts[0].file, "file.cpp");
  EXPECT_EQ(services.asserts[0].line, 12);
  EXPECT_EQ(services.asserts[0].note, "err == AAX_SUCCESS");
  EXPECT_EQ(services.asserts[0].flags, 1);

  // TearDown shuts down once more after this, so a repeated shutdown has to be harmless.
  ACFShutdown(&host);
  // Without services the report is dropped, yet the caller still gets success.
  EXPECT_EQ(AAX_CHostServices::HandleAssertFailure("file.cpp", 13, "x", 1), AAX_SUCCESS);
  EXPECT_EQ(services.asserts.size(), 1u);
}

// One description function with the result and the exact trace lines that registering it must
// give.
struct RegistrationCase
{
  const char* what;
  std::function<AAX_Result(AAX_ICollection*)> describe;
  ACFRESULT result;
  std::vector<std::string> traces;
};

TEST_F(WithHostServices, RegistrationTurnsEveryFailureIntoItsResult)
{
  // A returned error leaves two traces, one from the checked result as it throws and one from the
  // catch around registration. A description that throws by itself skips the first. Exceptions
  // that carry no result code become AAX_ERROR_UNKNOWN_EXCEPTION, and a thrown int has no text to
  // show, hence "unknown".
  const RegistrationCase cases[] = {
    {"success", [](AAX_ICollection*) { return AAX_SUCCESS; }, ACF_OK, {}},
    {"failing code", [](AAX_ICollection*) { return AAX_ERROR_INVALID_CHUNK_ID; }, AAX_ERROR_INVALID_CHUNK_ID,
     {"AAX_CheckedResult - throwing AAX_ERROR_INVALID_CHUNK_ID (-20007)",
      "AAXRegisterPlugin exception caught: AAX_ERROR_INVALID_CHUNK_ID (-20007)"}},
    {"result error",
     [](AAX_ICollection*) -> AAX_Result { throw AAX::Exception::ResultError(AAX_ERROR_NULL_OBJECT); },
     AAX_ERROR_NULL_OBJECT, {"AAXRegisterPlugin exception caught: AAX_ERROR_NULL_OBJECT (-20004)"}},
    {"other exception", [](AAX_ICollection*) -> AAX_Result { throw std::runtime_error("boom"); },
     AAX_ERROR_UNKNOWN_EXCEPTION, {"AAXRegisterPlugin exception caught: boom"}},
    {"no exception object", [](AAX_ICollection*) -> AAX_Result { throw 7; }, AAX_ERROR_UNKNOWN_EXCEPTION,
     {"AAXRegisterPlugin exception caught: unknown"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    RecordingCollection collection;
    host.collection = &collection;
    // Startup and the previous case share this recorder, so it is emptied to compare one case's
    // lines alone.
    services.traces.clear();
    bool gotCollection = false;
    gTestDescription = [&](AAX_ICollection* given) {
      gotCollection = given && given->NewDescriptor() != nullptr;
      return c.describe(given);
    };
    // Starts as a non-null pointer that is no real definition and is only compared, so a null
    // afterwards proves that the failing call cleared it.
    IACFPluginDefinition* definition = reinterpret_cast<IACFPluginDefinition*>(&collection);
    EXPECT_EQ(ACFRegisterPlugin(&host, &definition), c.result);
    EXPECT_TRUE(gotCollection);
    EXPECT_EQ(services.traces, c.traces);
    if (c.result == ACF_OK)
      EXPECT_EQ(definition, &host.definition);
    else
      EXPECT_EQ(definition, nullptr);
  }
}

TEST(EntryPoints, StartupHandsTheHostRunLoopToTheFramework)
{
  struct Loop : iplug::IRunLoop
  {
    int AddTimer(Interval, Callback, void*) override { return 1; }
    void RemoveTimer(int) override {}
    int AddFdWatch(int, Callback, void*) override { return 1; }
    void RemoveFdWatch(int) override {}
  } loop;
  // Adds a run loop to the recording services; startup has to find it there and pass it to the
  // framework, and shutdown has to take it back.
  struct Services : RecordingHostServices
  {
    iplug::IRunLoop* GetRunLoop() override { return runLoop; }
    iplug::IRunLoop* runLoop = nullptr;
  } services;
  services.runLoop = &loop;
  FakeHostUnknown host;
  host.services = &services;

  EXPECT_EQ(ACFStartup(&host), ACF_OK);
  EXPECT_EQ(iplug::GetHostRunLoop(), &loop);
  EXPECT_EQ(ACFShutdown(&host), ACF_OK);
  EXPECT_EQ(iplug::GetHostRunLoop(), nullptr);
  EXPECT_EQ(ACFStartup(nullptr), ACF_OK); // a host without services
  EXPECT_EQ(AAX_CHostServices::Get(), nullptr);
  ACFShutdown(nullptr);
}

TEST(EntryPoints, OtherEntriesAnswerWithoutObjects)
{
  // Points at itself merely to be non-null, so the check shows that the failing call wrote null.
  void* out = &out;
  EXPECT_EQ(ACFGetClassFactory(nullptr, 0, 0, &out), ACF_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
  IACFUnknown* component = reinterpret_cast<IACFUnknown*>(&out);
  EXPECT_EQ(ACFRegisterComponent(nullptr, 0, &component), ACF_E_NOTIMPL);
  EXPECT_EQ(component, nullptr);
  uint64_t version = 0;
  EXPECT_EQ(ACFGetSDKVersion(&version), ACF_OK);
  EXPECT_EQ(version, kAAX_SDKVersion);
  EXPECT_EQ(ACFGetSDKVersion(nullptr), ACF_E_POINTER);
}

} // namespace
