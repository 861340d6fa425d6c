// The register session answers: a session, a page of sessions, a cash movement.

#include "data/models/session_model.h"
#include "fuzz/fuzz_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json answer = fuzz::fuzzAnswer(data, size);
    const Json &body = json::member(answer, "data");
    fuzz::eachRecord(body, [](const Json &element) { (void)SessionModel::fromJson(element); });
    fuzz::readOrRefuse([&] { (void)CashMovement::fromJson(body); });
    return 0;
}
