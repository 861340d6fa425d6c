#include "foundation/router/refresh_listenable.h"

namespace kelvra {

RefreshListenable::RefreshListenable(QObject *parent)
    : QObject(parent)
{}

} // namespace kelvra
