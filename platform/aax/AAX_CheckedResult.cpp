/*
 * Turns a failing result code into an exception, so a sequence of checked calls stops at its first
 * error.
 */
#include "platform/aax/AAX_CheckedResult.h"

#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_Exception.h"

void AAX_CheckedResult::Check(AAX_Result result)
{
  if (result == AAX_SUCCESS)
    return;
  const AAX::Exception::ResultError error(result);
  AAX_CHostServices::Trace(AAX_eTracePriorityHost_Normal, "AAX_CheckedResult - throwing %s", error.what());
  throw error;
}
