#pragma once
// Labels of the scheduling wire values (roles, shift statuses, template types): underscores
// become spaces and each space-separated word gets a capital first letter, the rest as sent.
// "no_show" reads "No Show"; a doubled space stays doubled.

#include <QtCore/QString>

namespace kelvra {

QString scheduleLabel(const QString &wireValue);

} // namespace kelvra
