#pragma once
// The small texts and parsers the discount and gift card tabs share: a failure's sentence, the
// labels of types, scopes and triggers, and typed numbers read into whole hundredths.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include "foundation/state/life_token.h"
#include "foundation/utils/async/latest_load.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

namespace kelvra {

// The application error's own message (also when a request failure carries it), else the
// failure's text without a leading "Exception: ".
QString marketingCleanError(std::exception_ptr failure);
// "fixed_amount" -> "Fixed Amount": blanks for "_", each word's first letter upper-cased.
QString marketingTitle(const QString &text);
// "Percentage", "Fixed amount", "Free shipping", "Buy X Get Y" (also for "bxgy"), else the title.
QString discountTypeLabel(const QString &type);
// "All products", "Collections", "Products", else the title.
QString discountScopeLabel(const QString &appliesTo);
// "Automatic" for "automatic", "Code" for anything else.
QString discountTriggerLabel(const QString &trigger);
// The trimmed text as a decimal number in whole hundredths ("12.5" -> 1250); none when it does
// not parse or lies beyond the shop's money range.
std::optional<std::int64_t> typedHundredths(const QString &text);
// The trimmed text as a whole decimal integer; none when it does not parse.
std::optional<std::int64_t> typedInteger(const QString &text);

// The write's task without its answer, for the holders' saving frame.
template<typename T> QCoro::Task<> marketingWithoutResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// The tabs' saving frame: `mark(true, none)`, the write, then on success the reload, and
// `mark(false, error)` with the write's failure sentence (none after a write that worked, even
// when its reload failed). Nothing lands once the holder went or forgot; the write's failure
// reaches the caller.
QCoro::Task<>
runMarketingSaving(LifeToken life, const LatestLoad &loads, LatestLoad::Ticket ticket,
                   std::function<void(bool saving, std::optional<QString> error)> mark,
                   std::function<QCoro::Task<>()> write, std::function<QCoro::Task<>()> reload);

} // namespace kelvra
