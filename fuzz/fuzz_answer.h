#pragma once
// What the entry points share: the input as a server answer, and the way a reader may refuse
// it. A reader that throws has refused the answer, as its callers expect; a crash, a sanitizer
// report, a hang or an exhausted memory is a finding.

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace kelvra::fuzz {

// The bytes, not copied.
inline QByteArray fuzzBytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                   static_cast<qsizetype>(size));
}

// The answer body as the HTTP layer hands it over: discarded when it is not JSON.
inline Json fuzzAnswer(const std::uint8_t *data, std::size_t size)
{
    return json::parse(fuzzBytes(data, size));
}

template<typename Read> void readOrRefuse(Read &&read)
{
    try {
        read();
    } catch (const std::exception &) {
    }
}

// A reader run on "data" when it is one record, on each element when it is a list: the two
// shapes the repositories read. Each element is refused on its own.
template<typename Read> void eachRecord(const Json &data, Read &&read)
{
    if (data.is_array()) {
        for (const Json &element : data)
            readOrRefuse([&] { read(element); });
    } else {
        readOrRefuse([&] { read(data); });
    }
}

} // namespace kelvra::fuzz
