#include "foundation/router/refresh_listenable.h"

namespace kelvra {

RefreshListenable::RefreshListenable(QObject *parent)
    : QObject(parent)
{}

} // namespace kelvra

#include "moc_refresh_listenable.cpp"
