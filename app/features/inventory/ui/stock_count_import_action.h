#pragma once
// "Import counts from file" of the count session: the pick, the server's preview of the
// sheet, its review and the merge of the reviewed lines into the count.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace kelvra {

class ProviderContainer;
class StockCountLinesModel;

// `session` owns `lines`; after every wait the import goes on only while it is shown.
// `setLoading` raises and clears the session's loading flag around each upload.
QCoro::Task<> importCountsFromFile(QWidget *session, ProviderContainer &container,
                                   StockCountLinesModel *lines, QString locationId,
                                   std::function<void(bool)> setLoading);

} // namespace kelvra
