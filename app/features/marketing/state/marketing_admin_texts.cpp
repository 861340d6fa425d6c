#include "features/marketing/state/marketing_admin_texts.h"

#include "data/api/failure_sentence.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"

#include <QtCore/QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

QString marketingCleanError(std::exception_ptr failure)
{
    return failureSentence(failure, {.dropLeadingLabel = true});
}

QString marketingTitle(const QString &text)
{
    if (text.isEmpty())
        return text;
    QStringList words = QString(text).replace(u'_', u' ').split(u' ');
    for (QString &word : words)
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    return words.join(u' ');
}

QString discountTypeLabel(const QString &type)
{
    if (type == u"percentage"_s)
        return u"Percentage"_s;
    if (type == u"fixed_amount"_s)
        return u"Fixed amount"_s;
    if (type == u"free_shipping"_s)
        return u"Free shipping"_s;
    if (type == u"buy_x_get_y"_s || type == u"bxgy"_s)
        return u"Buy X Get Y"_s;
    return marketingTitle(type);
}

QString discountScopeLabel(const QString &appliesTo)
{
    if (appliesTo == u"all"_s)
        return u"All products"_s;
    if (appliesTo == u"collection"_s)
        return u"Collections"_s;
    if (appliesTo == u"product"_s)
        return u"Products"_s;
    return marketingTitle(appliesTo);
}

QString discountTriggerLabel(const QString &trigger)
{
    return trigger == u"automatic"_s ? u"Automatic"_s : u"Code"_s;
}

std::optional<std::int64_t> typedHundredths(const QString &text)
{
    const std::optional<double> number = json::parseRealText(text.trimmed());
    if (!number || !std::isfinite(*number) || std::abs(*number) > kMaxMoneyAmount)
        return std::nullopt;
    return toCents(*number);
}

std::optional<std::int64_t> typedInteger(const QString &text)
{
    return json::parseIntegerText(text.trimmed());
}

QCoro::Task<>
runMarketingSaving(LifeToken life, const LatestLoad &loads, LatestLoad::Ticket ticket,
                   std::function<void(bool saving, std::optional<QString> error)> mark,
                   std::function<QCoro::Task<>()> write, std::function<QCoro::Task<>()> reload)
{
    mark(true, std::nullopt);
    std::exception_ptr failure;
    try {
        auto writing = write();
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure && life && loads.isRemembered(ticket)) {
        auto reloading = reload();
        co_await std::move(reloading);
    }
    if (life && loads.isRemembered(ticket))
        // A reload that failed after a write that worked shows no banner.
        mark(false, failure ? std::optional(marketingCleanError(failure)) : std::nullopt);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace kelvra
