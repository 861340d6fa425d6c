#pragma once
// The send step's own decisions: which ticket a send prints, which lines a fired course sends,
// and what a printing batch left undone. The notifier records the intent, sends and shows the
// notice.

#include "data/models/restaurant/preparation_print_models.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// An addition once any line of the order went to preparation, else the first ticket.
PreparationPrintKind preparationSendKind(const RestaurantOrderModel &order);

// The unsent lines of `courseId`, in the order's order.
QStringList unsentCourseLineIds(const RestaurantOrderModel &order, const QString &courseId);

// One line per job that did not reach its printer; none when every job did.
std::optional<QString> preparationPrintProblems(const PreparationPrintBatchResult &result);

} // namespace kelvra
