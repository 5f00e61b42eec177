// The driver's options on the playday command line.
#include <gtest/gtest.h>

#include "host/host_options.h"

namespace {

TEST(DriverOptions, ScriptTraceAndRecord) {
  host::HostOptions o;
  std::string error;
  ASSERT_TRUE(host::parseHostOptions({"--headless", "--script", "-", "--trace", "t.jsonl", "--seed", "4"}, o, &error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.trace, "t.jsonl");
  EXPECT_EQ(o.seed, 4u);

  // Each parse gets fresh options, so values left by an earlier command line cannot pass for
  // defaults.
  host::HostOptions implied;
  ASSERT_TRUE(host::parseHostOptions({"--script", "a.script"}, implied, &error)) << error;
  EXPECT_FALSE(implied.headless) << "a script without --headless is replayed in a window";

  host::HostOptions measured;
  ASSERT_TRUE(host::parseHostOptions({"--script", "a.script", "--stats", "-"}, measured, &error)) << error;
  EXPECT_EQ(measured.stats, "-");
  // Without --repeat the script plays once.
  EXPECT_EQ(measured.repeat, 1);
  host::HostOptions repeated;
  ASSERT_TRUE(host::parseHostOptions({"--script", "a.script", "--repeat", "3"}, repeated, &error)) << error;
  EXPECT_EQ(repeated.repeat, 3);
  EXPECT_FALSE(repeated.fast);

  host::HostOptions rec;
  ASSERT_TRUE(host::parseHostOptions({"--record", "s.script"}, rec, &error)) << error;
  EXPECT_EQ(rec.record, "s.script");
  EXPECT_FALSE(rec.headless);

  // Besides missing values, these are combinations that exclude each other. Recording goes with
  // neither --headless nor --script; --stats, --repeat and --fast are refused without a script or
  // with --headless. A repeat count must be a number of at least 1, and a script given as "-"
  // cannot be repeated, since standard input can't be counted on to be read twice.
  const std::vector<std::vector<std::string>> kBad = {
      {"--script"}, {"--trace"}, {"--record"}, {"--stats"}, {"--headless", "--record", "s.script"},
      {"--script", "a.script", "--record", "s.script"}, {"--stats", "s.txt"},
      {"--headless", "--script", "a.script", "--stats", "s.txt"},
      {"--script", "a.script", "--repeat", "0"}, {"--script", "a.script", "--repeat", "x"},
      {"--script", "a.script", "--repeat"}, {"--headless", "--script", "a.script", "--repeat", "2"},
      {"--script", "-", "--repeat", "2"}, {"--repeat", "2"}, {"--fast"},
      {"--headless", "--script", "a.script", "--fast"}};
  for (const auto& args : kBad) {
    host::HostOptions bad;
    // Emptied each round, or a message from the previous case would satisfy the check that this
    // refusal gives its own reason.
    error.clear();
    EXPECT_FALSE(host::parseHostOptions(args, bad, &error)) << args.front();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
