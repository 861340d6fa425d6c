// The discount preview answer the checkout takes its discount from.

#include "data/models/discount_preview_model.h"
#include "fuzz/fuzz_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json answer = fuzz::fuzzAnswer(data, size);
    const Json &body = json::member(answer, "data");
    if (body.is_object())
        fuzz::readOrRefuse([&] { (void)DiscountPreviewResult::fromJson(body); });
    return 0;
}
