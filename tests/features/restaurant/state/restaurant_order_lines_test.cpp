// The request id a create or a new line keeps on its own: the same request asked for again
// carries the first attempt's id until a definite answer, an open outcome keeps it, and a
// different request gets its own.

#include "features/restaurant/orders/state/restaurant_order_lines.h"

#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

TEST(RestaurantOrderLines, ARetryKeepsItsRequestIdUntilADefiniteAnswer)
{
    RetainedRequestId pending;
    const QString first = pending.idFor(u"line a"_s);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(pending.idFor(u"line a"_s), first);

    // An answer that cannot be read leaves the outcome open: the retry sends the same key.
    pending.settle(std::make_exception_ptr(FormatException(u"half an answer"_s)));
    EXPECT_EQ(pending.idFor(u"line a"_s), first);

    // Another line is another request.
    const QString other = pending.idFor(u"line b"_s);
    EXPECT_NE(other, first);

    // A refusal and a success both settle it: the next attempt is a new request.
    pending.settle(std::make_exception_ptr(std::runtime_error("refused")));
    const QString afterRefusal = pending.idFor(u"line b"_s);
    EXPECT_NE(afterRefusal, other);
    pending.settle(nullptr);
    EXPECT_NE(pending.idFor(u"line b"_s), afterRefusal);
}

} // namespace
