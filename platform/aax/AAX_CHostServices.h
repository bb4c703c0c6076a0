#pragma once
// The host services kept from ACFStartup to ACFShutdown: assertion reports and traces.
// Without host services every call does nothing.

#include <cstdint>

#include "platform/aax/AAX_Interfaces.h"

class AAX_CHostServices
{
public:
  static void Set(AAX_IHostServices* services);
  static AAX_IHostServices* Get();

  static AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags);
  // printf-style; the text is cut at 1023 characters.
  static AAX_Result Trace(int32_t priority, const char* format, ...) __attribute__((format(printf, 2, 3)));
};
