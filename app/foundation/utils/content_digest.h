#pragma once
// A 64-bit digest of bytes or of a JSON tree, the same in every process and on every platform:
// a quick "is this what was there before" for content held elsewhere. Not a checksum against
// tampering. Two JSON trees digest alike when they hold the same members in the same order with
// the same values (a number's kind and value, not its spelling). Pure; any thread.

#include "foundation/utils/json.h"

#include <QtCore/QByteArrayView>

#include <cstdint>

namespace kelvra {

std::uint64_t digestOfBytes(QByteArrayView bytes, std::uint64_t seed = 0);
std::uint64_t digestOfJson(const Json &value, std::uint64_t seed = 0);

} // namespace kelvra
