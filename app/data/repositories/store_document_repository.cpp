#include "data/repositories/store_document_repository.h"

#include "data/local/cache_forget_steps.h"
#include "data/local/cache_keys.h"
#include "data/models/record_format_exception.h"

using namespace Qt::StringLiterals;

namespace kelvra {

Json parseCachedStoreDocument(const QString &text, const QString &what, bool mustBeObject)
{
    const Json decoded = json::parse(text);
    if (mustBeObject && !decoded.is_object())
        throw RecordFormatException(u"The saved "_s + what + u" are not a JSON object"_s);
    if (decoded.is_discarded())
        throw RecordFormatException(u"The saved "_s + what + u" are not JSON"_s);
    return decoded;
}

namespace {

// The documents kept under one key for whichever store is selected go with it. The receipt
// settings kept per backend and store stay: each store's row is its own; the unscoped one is
// an older form.
const StoreScopedForget kReceiptSettingsForget(ForgetStage::localCopies, 60,
                                               forgetCacheEntry(cache_keys::receiptSettings));
const StoreScopedForget kInvoiceSettingsForget(ForgetStage::localCopies, 65,
                                               forgetCacheEntry(cache_keys::invoiceSettings));
const StoreScopedForget kBarcodeSettingsForget(ForgetStage::localCopies, 70,
                                               forgetCacheEntry(cache_keys::barcodeSettings));
const StoreScopedForget
    kBarcodeSettingsOverridesForget(ForgetStage::localCopies, 80,
                                    forgetCacheEntry(cache_keys::barcodeSettingsOverrides));

} // namespace

} // namespace kelvra
