// The stand-in's COM objects: a voice, token categories with their tokens,
// recognizers with their contexts, grammars and results, and an audio input.
#pragma once

#include <windows.h>

#include <string>

namespace standin {

// IClassFactory::CreateInstance for one of the served classes.
HRESULT createServedObject(const GUID& classId, const char* className, IUnknown* outer,
                           REFIID interfaceId, void** object);

// Runs a test's command (see standin_protocol.h) and gives its answer.
LRESULT runCommand(const std::string& command);

// The objects whose reference count is above zero, as "N: name name ...".
std::string liveObjects();

}  // namespace standin
