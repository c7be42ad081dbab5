// A match of the test's own for rule tests: every value at its start value, its own random
// generator, and no screen behind it. Header-only, simulation only.
#pragma once

#include <gtest/gtest.h>

#include "engine/match.h"

namespace kestrava::testing {

class MatchTest : public ::testing::Test {
protected:
    Match m;
};

}  // namespace kestrava::testing
