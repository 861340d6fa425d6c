// json::parse on any bytes, and what is done with every parsed answer: written out again
// (what the cache and the outbox keep, which must read back), compared and hashed.

#include "fuzz/fuzz_answer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json value = fuzz::fuzzAnswer(data, size);
    if (value.is_discarded())
        return 0;
    const Json again = json::parse(json::dump(value));
    if (again.is_discarded())
        std::abort(); // a written answer that does not read back
    if (!json::contentEqual(value, value) || json::contentHash(value) != json::contentHash(value))
        std::abort();
    (void)json::textOf(value);
    return 0;
}
