#pragma once
// Tests that drive the real session holder's sign-in actions start with this line while
// those actions are still being built elsewhere; it is removed once they land.

#include <gtest/gtest.h>

#define KELVRA_NEEDS_SESSION_ACTIONS() GTEST_SKIP() << "session actions not landed yet"
