#pragma once
// Reports of the sanitizers in what a child process wrote. A child's report (a simulated
// station, a panel a test starts) must fail the run like the test's own: with address
// and undefined-behaviour checks together, UBSan writes to the standard error stream
// whatever log_path says, so the output the test captured is scanned as well.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tarvix::test {

// True when the text holds a report of AddressSanitizer, LeakSanitizer or
// UndefinedBehaviorSanitizer.
inline bool HoldsSanitizerReport(std::string_view text) {
  for (const std::string_view header :
       {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "SUMMARY: AddressSanitizer",
        "SUMMARY: UndefinedBehaviorSanitizer"}) {
    if (text.find(header) != std::string_view::npos) return true;
  }
  return false;
}

// Fails the running test with the child's report, when its output holds one.
inline void ExpectNoSanitizerReport(const std::string& who, const std::string& output) {
  EXPECT_FALSE(HoldsSanitizerReport(output)) << who << " wrote a sanitizer report:\n" << output;
}

}  // namespace tarvix::test
