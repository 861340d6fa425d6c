#pragma once
// The theme editor demo's schema-driven and inferred settings: the editor schema's fields,
// conditions and defaults for the newsletter and the Instagram feed, and a section whose
// settings hold a list and a map.

#include "foundation/utils/json.h"

namespace kelvra::test {

// The schema with the newsletter's and the Instagram feed's fields, conditions and defaults.
Json demoThemeEditorSchemaWithFeeds(Json schema);
// The sections with a rich-text section of nested settings added to the custom pages.
Json demoThemeEditorSectionsWithNested(Json sections);

} // namespace kelvra::test
