#pragma once
// In-app router locations that carry an identifier, for list screens opening a detail or
// an editor. Identifiers are encoded as one segment each, like request paths, so a
// location cannot be made to name a different screen; the router decodes a captured
// segment before handing it to the screen. An empty, "." or ".." identifier throws
// InvalidPathArgument.

#include <QtCore/QString>

namespace kelvra {

class AppRoutes {
public:
    AppRoutes() = delete;

    static QString customerDetailsFor(const QString &customerId);
    static QString customerEditor(const QString &customerId);
    static QString expenseDetailFor(const QString &expenseId);
    static QString expenseEditFor(const QString &expenseId);
    static QString inventoryBatchDetail(const QString &batchId);
    static QString inventoryTransferDetail(const QString &transferId);
    static QString productEditor(const QString &productId);
    static QString productImportDetailFor(const QString &importId);
    static QString backofficeCollectionEditor(const QString &collectionId);
};

} // namespace kelvra
