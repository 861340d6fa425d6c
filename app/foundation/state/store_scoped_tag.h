#pragma once
// The tag of every state-container entry that belongs to the selected store or user
// (ProviderOptions::tags): the clear-all discards them all at once. Kept this low so that
// repositories can tag their own entries; what an owner keeps beyond its entry (device copies,
// memory it must empty first) it forgets by a step of its own (store_scoped_forget.h).

namespace kelvra {

inline constexpr auto kStoreScopedTag = "store";

} // namespace kelvra
