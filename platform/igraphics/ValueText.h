#pragma once
// Reads what the user typed into the value prompt as a value of the parameter: a number,
// optionally followed by the parameter's label, or one of its display texts.

namespace iplug {
class IParam;
}

namespace iplug::igraphics {

// False for text that is neither; value is then left alone.
bool ParseValueText(const iplug::IParam& param, const char* text, double& value);

} // namespace iplug::igraphics
