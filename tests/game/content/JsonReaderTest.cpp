#include "content/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"

namespace {

using salvo::JsonReader;
using salvo::testing::TempFolder;

// Nothing a document walk throws leaves Load: the reader's own checks and the JSON library's
// exceptions alike come back as an error naming the file.
TEST(JsonReaderTest, WhatTheWalkThrowsComesBackAsAnErrorNamingTheFile) {
  TempFolder folder{"salvo-jsonreader"};
  const auto file = folder.Write("level.json", R"({"rows": ["1 2"], "count": "seven"})");

  engine::Result<void> checked = JsonReader::Load(file, [](const JsonReader::Json& root) {
    JsonReader::Int(JsonReader::Member(root, "count", ""), "/count");
  });
  ASSERT_FALSE(checked.Ok());
  EXPECT_EQ(checked.Error().ToString(),
            file.string() + ": /count: expected a whole number, found a text");

  engine::Result<void> library = JsonReader::Load(file, [](const JsonReader::Json& root) {
    (void)root.at("missing");  // the library's own out_of_range
  });
  ASSERT_FALSE(library.Ok());
  EXPECT_EQ(library.Error().file, file.string());
  EXPECT_NE(library.Error().message.find("cannot be read"), std::string::npos)
      << library.Error().ToString();

  const auto broken = folder.Write("broken.json", "{\"rows\": [1e400]}");
  engine::Result<void> parsed = JsonReader::Load(broken, [](const JsonReader::Json&) {});
  ASSERT_FALSE(parsed.Ok());
  EXPECT_EQ(parsed.Error().ToString(),
            broken.string() + ": line 1, column 11: not valid JSON (a number out of range)");

  EXPECT_TRUE(JsonReader::Load(file, [](const JsonReader::Json&) {}).Ok());
}

}  // namespace
