#pragma once
// The day picker of the restaurant's range pages: a calendar from 1 January two years before
// today's year to 1 January of the next year, opened on `shown` (today when that is no day).
// The dialog is named `objectName`, its calendar `objectName` + "Calendar".

#include <QtCore/QDate>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace kelvra {

// The chosen day; none when cancelled or when `parent` went meanwhile.
QCoro::Task<std::optional<QDate>> pickRestaurantDay(QWidget *parent, QString title,
                                                    QString objectName, QDate today, QDate shown);

} // namespace kelvra
