#pragma once
// What a restaurant task refused with: the state error's message a user would read, another
// failure's text, or `succeeded` when it ended well.

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "support/async_test.h"

#include <QtCore/QString>

namespace kelvra::test {

template<typename T>
QString restaurantStateError(QCoro::Task<T> task,
                             const QString &succeeded = QStringLiteral("succeeded"))
{
    try {
        await(std::move(task));
    } catch (const RestaurantOrderStateError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QStringLiteral("other failure: ") + QString::fromUtf8(error.what());
    }
    return succeeded;
}

} // namespace kelvra::test
