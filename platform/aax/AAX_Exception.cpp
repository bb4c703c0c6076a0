/*
 * Builds an exception's text from its result code, so that what() shows the number and, where
 * known, the name.
 */
#include "platform/aax/AAX_Exception.h"

namespace AAX::Exception {

// Describe is static because it runs for the base class, before mResult is set.
ResultError::ResultError(AAX_Result result) : std::runtime_error(Describe(result)), mResult(result) {}

std::string ResultError::Describe(AAX_Result result)
{
  const char* name = nullptr;
  switch (result)
  {
  case AAX_SUCCESS: name = "AAX_SUCCESS"; break;
  case AAX_ERROR_INVALID_PARAMETER_ID: name = "AAX_ERROR_INVALID_PARAMETER_ID"; break;
  case AAX_ERROR_INVALID_STRING_CONVERSION: name = "AAX_ERROR_INVALID_STRING_CONVERSION"; break;
  case AAX_ERROR_NULL_OBJECT: name = "AAX_ERROR_NULL_OBJECT"; break;
  case AAX_ERROR_INVALID_CHUNK_INDEX: name = "AAX_ERROR_INVALID_CHUNK_INDEX"; break;
  case AAX_ERROR_INVALID_CHUNK_ID: name = "AAX_ERROR_INVALID_CHUNK_ID"; break;
  case AAX_ERROR_UNKNOWN_EXCEPTION: name = "AAX_ERROR_UNKNOWN_EXCEPTION"; break;
  default: break;
  }
  // AAX_ERROR_NULL_OBJECT gives "AAX_ERROR_NULL_OBJECT (-20004)"; a code without a case, such as
  // -20011, gives just "(-20011)".
  const std::string code = "(" + std::to_string(result) + ")";
  return name ? std::string(name) + " " + code : code;
}

} // namespace AAX::Exception
