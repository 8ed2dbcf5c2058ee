/*
 * Checks that StderrCapture gathers what C stdio and C++ streams write to stderr, in the order
 * written, hands it over only once, and lets a later capture start without the earlier text.
 */
#include "engine/core/stderr_capture.h"

#include <cstdio>
#include <iostream>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StderrCaptureTest, ItHoldsBackWhatCAndCppPrintUntilReleased) {
    std::string first;
    {
        StderrCapture capture;
        std::fprintf(stderr, "from C\n");
        std::cerr << "from C++\n";
        first = capture.Release();
        EXPECT_EQ(capture.Release(), "") << "once only";
    }
    EXPECT_EQ(first, "from C\nfrom C++\n");
    StderrCapture again;
    std::fprintf(stderr, "later\n");
    EXPECT_EQ(again.Release(), "later\n") << "the first capture's text is not seen again";
}

}  // namespace
}  // namespace engine
