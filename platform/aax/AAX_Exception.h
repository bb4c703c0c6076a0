#pragma once
// The exception that carries a failing AAX result out of the description code.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/aax/AAX_Interfaces.h"

namespace AAX::Exception {

class ResultError : public std::runtime_error
{
public:
  explicit ResultError(AAX_Result result);

  AAX_Result Result() const noexcept { return mResult; }

  static std::string Describe(AAX_Result result);

private:
  AAX_Result mResult;
};

} // namespace AAX::Exception
