/*
 * Checks how automation text becomes a list of timed events and how a cursor hands those events
 * out during a render. Parse sorts events by time and keeps the source line of each for messages;
 * bad text raises a HostError naming file and line. The cursor then walks the sorted list as block
 * starts advance, so it relies on that order.
 */
#include "host/files/AutomationFile.h"
#include "host/HostError.h"

#include <gtest/gtest.h>

namespace varnel::host {
namespace {

TEST(AutomationFile, ReadsTimesNamesWithSpacesAndValuesInTimeOrder)
{
  // The first field is the time, the last the value, and what lies between is the name, so "Output
  // Gain" needs no quotes. Tabs separate like spaces, and the carriage return must not end up in
  // the value 1.2.
  const AutomationFile file = AutomationFile::Parse("# a comment\n"
                                                    "1.5 Output Gain -3   # trailing comment\n"
                                                    "\n"
                                                    "0 Threshold 1.2\r\n"
                                                    "1.5\tMix\t50\n"
                                                    "0.25 Oversampling 1\n",
                                                    "auto.txt");
  ASSERT_EQ(file.Events().size(), 4u);
  const auto& e = file.Events();
  EXPECT_EQ(e[0].name, "Threshold");
  EXPECT_EQ(e[0].seconds, 0.0);
  EXPECT_EQ(e[0].value, 1.2);
  EXPECT_EQ(e[0].line, 4);
  EXPECT_EQ(e[1].name, "Oversampling");
  // Equal times keep the file's order.
  EXPECT_EQ(e[2].name, "Output Gain");
  EXPECT_EQ(e[2].value, -3.0);
  EXPECT_EQ(e[3].name, "Mix");
  EXPECT_EQ(e[3].line, 5);
}

TEST(AutomationFile, RefusesBadLinesNamingFileAndLine)
{
  struct Case
  {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
    { "1 Mix\n", "auto.txt:1: expected SECONDS NAME VALUE" },
    { "\n\nsoon Mix 5\n", "auto.txt:3: time \"soon\" is not a number of seconds" },
    { "-1 Mix 5\n", "auto.txt:1: time \"-1\"" },
    { "1 Mix loud\n", "auto.txt:1: value \"loud\" for Mix is not a number" },
    { "1 Mix nan\n", "auto.txt:1: value \"nan\"" },
    { "2\n", "auto.txt:1: expected" },
  };
  for (const auto& c : cases)
  {
    try
    {
      AutomationFile::Parse(c.text, "auto.txt");
      // Reached only if the text was accepted; without it a missing refusal would pass unnoticed.
      ADD_FAILURE() << "accepted " << c.text;
    }
    catch (const HostError& e)
    {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(AutomationCursor, AppliesEachEventAtTheFirstBlockStartingAtOrAfterItsTime)
{
  // 48 kHz, 512-frame blocks: 0.1 s is frame 4800, inside the block at 4608, so it lands at 5120;
  // 5120 / 48000 written out exactly lands on that block itself.
  const AutomationFile file = AutomationFile::Parse("0 A 1\n0.1 B 1\n0.10666666666666667 C 1\n1 D 1\n", "a");
  AutomationCursor cursor(file.Events());
  std::vector<std::pair<int64_t, std::string>> applied;
  // The last start is 47616, because 48128 is past the end. Event D, due at frame 48000, therefore
  // stays in the cursor.
  for (int64_t start = 0; start < 48000; start += 512)
    cursor.ApplyDue(start, 48000.0, [&](const AutomationEvent& e) { applied.emplace_back(start, e.name); });
  const std::vector<std::pair<int64_t, std::string>> expected { { 0, "A" }, { 5120, "B" }, { 5120, "C" } };
  EXPECT_EQ(applied, expected);
  EXPECT_EQ(cursor.Remaining(), 1u); // 1 s is never reached by a 1 s render's block starts
}

} // namespace
} // namespace varnel::host
