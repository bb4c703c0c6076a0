// The editor's size and scale: the corner resizer scales the view, closing remembers the
// scale for the next opening and for the saved state, and a state restored while the editor
// is closed sets the size of its next opening.

#include "tests/editor/EditorFixture.h"

#include <cstring>

#include "platform/iplug/IByteChunk.h"
#include "tests/support/StateLayout.h"

using namespace iplug::igraphics;

namespace {

using testsupport::EditorFields;

EditorFields ReadEditorFields(const Varnel& plug)
{
  iplug::IByteChunk chunk;
  plug.SerializeState(chunk);
  EXPECT_EQ(chunk.Size(), 84);
  return testsupport::EditorFieldsOf(chunk.GetData());
}

} // namespace

TEST_F(EditorTest, ResizerScaleIsRememberedAtCloseAndAppliedAtTheNextOpening)
{
  Open();
  // Drag the corner far outwards: the scale stops at 2.
  Press(710, 263);
  UI()->OnMouseMove(5000, 5000, LeftButton());
  UI()->OnMouseUp(5000, 5000, LeftButton());
  EXPECT_EQ(UI()->GetDrawScale(), 2.f);
  EXPECT_EQ(UI()->WindowWidth(), 1436);
  EXPECT_EQ(UI()->WindowHeight(), 542);
  EXPECT_EQ(UI()->NControls(), 11); // no new layout on resize
  Close();

  const EditorFields saved = ReadEditorFields(*mPlug);
  EXPECT_EQ(saved.width, 718);
  EXPECT_EQ(saved.height, 271);
  EXPECT_EQ(saved.scale, 2.f);

  IGraphics* ui = Open();
  EXPECT_EQ(ui->Width(), 718);
  EXPECT_EQ(ui->Height(), 271);
  EXPECT_EQ(ui->GetDrawScale(), 2.f);
  EXPECT_EQ(ui->WindowWidth(), 1436);
  EXPECT_EQ(ui->NControls(), 11);
  // Controls keep their logical place: a click at the scaled position still reaches the switch.
  Click(Row(7));
  EXPECT_EQ(Param(kExtSidechain), 1.0);
}

TEST_F(EditorTest, StateRestoredWhileClosedSetsTheNextOpeningsSize)
{
  struct Case
  {
    EditorFields fields;
    float openedScale;
  };
  for (const Case c : {Case{{718, 271, 1.5f}, 1.5f}, Case{{718, 271, 0.f}, 1.f}, Case{{0, 0, 0.f}, 1.f}})
  {
    SCOPED_TRACE(c.fields.scale);
    iplug::IByteChunk chunk;
    mPlug->SerializeState(chunk);
    std::memcpy(chunk.GetData(), &c.fields.width, 4);
    std::memcpy(chunk.GetData() + 4, &c.fields.height, 4);
    std::memcpy(chunk.GetData() + 8, &c.fields.scale, 4);
    EXPECT_EQ(mPlug->UnserializeState(chunk, 0), 84);

    IGraphics* ui = Open();
    EXPECT_EQ(ui->GetDrawScale(), c.openedScale);
    EXPECT_EQ(ui->WindowWidth(), static_cast<int>(718 * c.openedScale));
    EXPECT_EQ(ui->NControls(), 11);
    Close();
  }
}
