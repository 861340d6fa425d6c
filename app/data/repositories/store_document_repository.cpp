#include "data/repositories/store_document_repository.h"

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

} // namespace kelvra
