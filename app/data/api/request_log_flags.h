#pragma once
// Request flags (HttpRequest::extra) that tell the request log what to hide of one request
// beyond the words it always hides.

namespace kelvra {

// Body member names (a list of texts) whose values it hides, in the request's body and in its
// answer's.
inline constexpr const char *kLogSecretKeysFlag = "log_secret_keys";
// Path segments (a list of texts, as given before encoding: a sign-in's state in its path)
// shown as the marker wherever the entry repeats them.
inline constexpr const char *kLogSecretSegmentsFlag = "log_secret_segments";
// Values (a list of texts) kept under keys that are no secret in general, a gift card's code
// sent as a payment's "reference": shown as the marker wherever the entry repeats them.
inline constexpr const char *kLogSecretValuesFlag = "log_secret_values";

} // namespace kelvra
