#include "data/models/checkout_credit_models.h"

#include "data/repositories/gift_card_repository.h"
#include "data/repositories/store_credit_repository.h"

namespace kelvra {

AppliedGiftCard AppliedGiftCard::fromValidation(const GiftCardValidation &validation,
                                                double amount)
{
    return AppliedGiftCard{.code = validation.code,
                           .balance = validation.balance,
                           .amount = amount,
                           .currency = validation.currency};
}

AppliedStoreCredit AppliedStoreCredit::fromValidation(const StoreCreditValidation &validation,
                                                      QString customerName, double amount)
{
    return AppliedStoreCredit{.customerId = validation.customerId,
                              .customerLabel = std::move(customerName),
                              .balance = validation.balance,
                              .amount = amount,
                              .currency = validation.currency};
}

} // namespace kelvra
