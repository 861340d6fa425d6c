#pragma once
// Waits until a theme editor has loaded and nothing of it is writing or running.

#include "features/storefront/state/theme_editor_controller.h"
#include "features/storefront/ui/theme_editor_screen.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

namespace kelvra::test {

inline void settleThemeEditor(ThemeEditorScreen &screen)
{
    EXPECT_TRUE(waitUntil([&screen] {
        const ThemeEditorState &state = screen.controller().state();
        return !state.loading && !state.busy() && screen.controller().tasks().isIdle();
    }));
    drainEvents();
}

} // namespace kelvra::test
