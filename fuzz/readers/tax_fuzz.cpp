// The store's tax settings and tax configuration answers.

#include "data/models/tax_model.h"
#include "fuzz/fuzz_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json answer = fuzz::fuzzAnswer(data, size);
    const Json &body = json::member(answer, "data");
    fuzz::readOrRefuse([&] { (void)TaxSettings::fromJson(body); });
    fuzz::readOrRefuse([&] { (void)TaxConfiguration::fromJson(body); });
    return 0;
}
