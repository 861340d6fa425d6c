// The gift card check, and the card as the payment applies it.

#include "data/models/checkout_credit_models.h"
#include "data/repositories/gift_card_repository.h"
#include "fuzz/fuzz_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json answer = fuzz::fuzzAnswer(data, size);
    fuzz::readOrRefuse([&] {
        const GiftCardValidation card = GiftCardValidation::fromJson(answer);
        if (card.valid)
            (void)AppliedGiftCard::fromValidation(card, card.balance);
    });
    return 0;
}
