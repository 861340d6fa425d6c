// The quotation answers: a page of quotations as the list reads it, and one quotation (or each
// element of a list) read, written back and read again.

#include "data/models/paginated_result.h"
#include "data/models/quotation_model.h"
#include "fuzz/fuzz_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json answer = fuzz::fuzzAnswer(data, size);
    fuzz::readOrRefuse([&] { (void)PaginatedResult<QuotationModel>::fromAnswer(answer); });
    fuzz::eachRecord(json::member(answer, "data"), [](const Json &element) {
        const QuotationModel quotation = QuotationModel::fromJson(element);
        // What is written must read back as the same record.
        if (!(QuotationModel::fromJson(quotation.toJson()) == quotation))
            __builtin_trap();
        (void)quotation.canBeDeleted();
        (void)quotation.toString();
        (void)quotation.hash();
    });
    return 0;
}
