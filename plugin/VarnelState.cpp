#include "platform/iplug/IByteChunk.h"
#include "plugin/Varnel.h"

// The state chunk: editor width, height and scale, then every parameter value. No header or
// version: saved projects hold exactly these 84 bytes.

bool Varnel::SerializeState(iplug::IByteChunk& chunk) const
{
  SerializeEditorState(chunk);
  SerializeParams(chunk);
  return true;
}

int Varnel::UnserializeState(const iplug::IByteChunk& chunk, int startPos)
{
  const int paramsPos = UnserializeEditorState(chunk, startPos);
  return UnserializeParams(chunk, paramsPos);
}
