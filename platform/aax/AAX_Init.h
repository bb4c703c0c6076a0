#pragma once
// Registration: the plug-in's description routine and the library call that runs it for the host.

#include "platform/aax/AAX_Interfaces.h"

// Defined by the plug-in: fills the collection; 0 or a failing code, or throws
// AAX::Exception::ResultError.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);

// Wraps the host's collection, runs GetEffectDescriptions and turns every failure and every
// exception into the result (traced); on success hands over the host's plug-in definition.
ACFRESULT AAXRegisterPlugin(IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition);
