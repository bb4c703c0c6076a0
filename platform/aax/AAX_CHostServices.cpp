/*
 * Keeps one pointer to the host's services for the whole bundle, held in an atomic because reports
 * may come from any thread.
 */
#include "platform/aax/AAX_CHostServices.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<AAX_IHostServices*> gHostServices{nullptr};
}

void AAX_CHostServices::Set(AAX_IHostServices* services) { gHostServices.store(services); }

AAX_IHostServices* AAX_CHostServices::Get() { return gHostServices.load(); }

AAX_Result AAX_CHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags)
{
  if (AAX_IHostServices* services = Get())
    return services->HandleAssertFailure(file, line, note, flags);
  return AAX_SUCCESS;
}

AAX_Result AAX_CHostServices::Trace(int32_t priority, const char* format, ...)
{
  // Read once, so the null check and the call below use the same pointer even if Set runs in
  // between.
  AAX_IHostServices* services = Get();
  if (!services || !format)
    return AAX_SUCCESS;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return services->Trace(priority, text);
}
