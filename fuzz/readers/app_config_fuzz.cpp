// The remote app configuration answer (versions, feature flags, maintenance), read on every
// start and kept as the fallback copy.

#include "data/models/app_config_model.h"
#include "fuzz/fuzz_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json answer = fuzz::fuzzAnswer(data, size);
    const Json &body = json::member(answer, "data");
    if (body.is_object())
        fuzz::readOrRefuse([&] { (void)AppConfigResponse::fromJson(body); });
    return 0;
}
