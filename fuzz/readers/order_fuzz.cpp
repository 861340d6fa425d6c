// The order answers (one order, a page of orders), each order then turned into the receipt
// printed after the sale.

#include "data/models/order_model.h"
#include "data/models/paginated_result.h"
#include "foundation/utils/clock.h"
#include "fuzz/fuzz_answer.h"
#include "services/printing/receipt_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json answer = fuzz::fuzzAnswer(data, size);
    fuzz::eachRecord(json::member(answer, "data"), [](const Json &element) {
        const OrderModel order = OrderModel::fromJson(element);
        (void)ReceiptData::fromOrder(order, {.amountPaid = Money::fromCents(1000)},
                                     Clock::system());
    });
    fuzz::readOrRefuse([&] { (void)PaginatedMeta::fromJson(json::member(answer, "meta")); });
    return 0;
}
