#pragma once
// The application library's one entry point. The host program calls it once per window with
// its command-line arguments; it gives back the window's root view (main application or
// customer display), which the host embeds and shows.

#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace kelvra {

QCoro::Task<std::unique_ptr<QWidget>> appMain(QStringList arguments);

} // namespace kelvra
