#include "foundation/platform/document_share.h"

#include "foundation/utils/file_save.h"

#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace kelvra {
namespace {

class DownloadsDocumentShare final : public DocumentShare {
public:
    QCoro::Task<> share(QByteArray bytes, QString fileName) override
    {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString path = saveUniqueFile(folder, cleanFileName(fileName), bytes);
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        co_return;
    }
};

} // namespace

DocumentShare &DocumentShare::platform()
{
    static DownloadsDocumentShare share;
    return share;
}

QCoro::Task<> shareOrDownloadBytes(QByteArray bytes, QString fileName)
{
    co_await DocumentShare::platform().share(std::move(bytes), std::move(fileName));
}

} // namespace kelvra
