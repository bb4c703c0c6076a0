#pragma once
// The parameter table: names, ranges, steps, labels, shapes and display texts.

namespace iplug {
class IEditorDelegate;
}

namespace varnel {

// Defines every parameter but the two internal ones (meter, side-chain switch), which keep
// the framework's default state.
void InitParameters(iplug::IEditorDelegate& plugin);

} // namespace varnel
