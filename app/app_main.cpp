#include "app_main.h"

#include <QtWidgets/QLabel>

namespace kelvra {

QCoro::Task<std::unique_ptr<QWidget>> appMain(QStringList arguments)
{
    Q_UNUSED(arguments);
    auto root = std::make_unique<QLabel>(QStringLiteral("Kelvra POS"));
    co_return root;
}

} // namespace kelvra
