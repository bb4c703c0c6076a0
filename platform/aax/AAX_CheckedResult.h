#pragma once
// Accepts AAX_SUCCESS only: any other result is traced and thrown as AAX::Exception::ResultError.

#include "platform/aax/AAX_Interfaces.h"

class AAX_CheckedResult
{
public:
  AAX_CheckedResult() = default;
  AAX_CheckedResult(AAX_Result result) { Check(result); } // NOLINT: used as `checked = call();`
  AAX_CheckedResult& operator=(AAX_Result result)
  {
    Check(result);
    return *this;
  }

  AAX_Result Result() const { return AAX_SUCCESS; }

private:
  static void Check(AAX_Result result);
};
