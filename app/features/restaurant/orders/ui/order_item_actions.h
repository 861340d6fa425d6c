#pragma once
// The actions on one line of the open order, from its "Item actions" button, and the course
// hold and fire of a group's header: the sheet, comp, void and course dialogs, rush. Each
// collects its input, calls the current order holder and says what happened; nothing is done
// once the screen has gone.

#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QString>

namespace kelvra {

class TableOrderScreen;

void showOrderItemActions(TableOrderScreen &screen, const RestaurantOrderItemModel &line);
void holdOrderCourse(TableOrderScreen &screen, const QString &courseId);
void fireOrderCourse(TableOrderScreen &screen, const QString &courseId);

} // namespace kelvra
