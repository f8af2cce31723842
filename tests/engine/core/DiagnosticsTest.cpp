/*
 * Checks where a warning line ends up: on standard error with a newline when no sink is set,
 * otherwise in the current sink alone. Scoped sinks nest, each putting back the one before it when
 * its scope closes.
 */
#include "engine/core/Diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Diagnostics;
using engine::ScopedDiagnosticsSink;

TEST(DiagnosticsTest, WithNoSinkALineGoesToStandardError) {
  // An empty sink set for this scope keeps any sink set earlier from taking the line.
  ScopedDiagnosticsSink none{Diagnostics::Sink()};
  ::testing::internal::CaptureStderr();
  Diagnostics::Warn("store: kept in memory");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "store: kept in memory\n");
}

TEST(DiagnosticsTest, ASinkHearsEveryLineAndThePreviousOneComesBack) {
  std::vector<std::string> outer, inner;
  ScopedDiagnosticsSink first([&outer](std::string_view line) { outer.emplace_back(line); });
  ::testing::internal::CaptureStderr();
  Diagnostics::Warn("one");
  {
    ScopedDiagnosticsSink second([&inner](std::string_view line) { inner.emplace_back(line); });
    Diagnostics::Warn("two");
  }
  Diagnostics::Warn("three");
  // Nothing was printed, so a sink replaces standard error and does not just listen in.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(outer, (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(inner, (std::vector<std::string>{"two"}));
}

TEST(DiagnosticsTest, ASinkMayWarnAndSetAnotherSinkWhileItRuns) {
  std::vector<std::string> heard;
  Diagnostics::Sink collect = [&heard](std::string_view line) { heard.emplace_back(line); };
  // The first line swaps in the collector and warns again from inside the sink: a sink that
  // is called under a lock would hang here.
  ScopedDiagnosticsSink swapping([&](std::string_view line) {
    Diagnostics::SetSink(collect);
    Diagnostics::Warn(std::string("again: ") + std::string(line));
  });
  // The swapping sink installs collect and passes on "again: first". The next line goes straight
  // to collect, hence no "again: " before "second".
  Diagnostics::Warn("first");
  Diagnostics::Warn("second");
  EXPECT_EQ(heard, (std::vector<std::string>{"again: first", "second"}));
}

}  // namespace
