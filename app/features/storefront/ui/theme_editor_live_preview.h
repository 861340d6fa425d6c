#pragma once
// The theme editor's live preview in its preview slot: the storefront's screen registration
// puts it there; a test that opens the editor may too.

namespace kelvra {

// Makes every editor opened from now on show the live preview pane and open the browser.
void useThemeEditorLivePreview();

} // namespace kelvra
