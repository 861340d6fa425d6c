#pragma once
// Whether the store may have product photos composed, with its defaults, and the choices of
// background and shape the backend accepts. Both are read again when invalidated and when a
// screen watches them after nobody did; both belong to the store.

#include "data/models/ai_image_settings.h"
#include "foundation/state/future_provider.h"

namespace kelvra {

// A 503 is a backend without image generation: the unavailable record, not an error. Any other
// failure, and an unreadable record, is the entry's error.
extern const FutureProvider<AiImageSettings> aiImageSettingsProvider;
// Any failed request gives the empty options, so the choices are simply not offered.
extern const FutureProvider<AiImageOptions> aiImageOptionsProvider;

} // namespace kelvra
