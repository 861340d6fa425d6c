#pragma once
// The searches of the editors' pickers, through the store's administration repository: the
// collections or products a discount applies to, and the customer a gift card belongs to.

#include "data/models/marketing_management_models.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

namespace kelvra {

class ProviderContainer;

QCoro::Task<QList<MarketingSelectionOption>> searchMarketingTargets(ProviderContainer &container,
                                                                    QString query, QString kind);
QCoro::Task<QList<MarketingSelectionOption>> searchMarketingCustomers(ProviderContainer &container,
                                                                      QString query);

} // namespace kelvra
