#pragma once
// A saved product's pictures offscreen against the demo backend on loopback, signed in at
// Kelvra Demo Mart (image generation on) or Kelvra Demo Outlet (off), with a file picker that
// hands over real files on disk.

#include "features/products/state/product_editor_lookup.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "ui_common/file_picker.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

namespace kelvra::test {

class ProductImagesPicker final : public FilePicker {
public:
    QList<PickedFile> files;
    int asked = 0;
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<QList<PickedFile>> pickFiles(QWidget *, QString, QStringList, bool) override
    {
        ++asked;
        co_return files;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }
};

class ProductImagesFixture : public SessionRestoreFixture {
protected:
    ProductImagesFixture()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        setFilePickerForTests(picker);
    }
    ~ProductImagesFixture() override
    {
        setFilePickerForTests(nullptr);
        waitUntil([this] { return retail.pendingResponses() == 0; }, std::chrono::seconds(1));
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(const char *storeId, QStringList permissions = {QStringLiteral("products:write")})
    {
        AuthState state = retailStaffSession(std::move(permissions));
        AuthState::Fields fields = state.fields();
        fields.selectedStore = StoreModel({.id = QString::fromLatin1(storeId),
                                           .name = QStringLiteral("Demo"),
                                           .currency = QStringLiteral("MVR"),
                                           .currencySymbol = QStringLiteral("Rf")});
        auth = overrideAuth(container, AuthState(fields));
        seed({{"auth_token", storeId == std::string(demo::kMartId) ? "demo-retail.1001.11"
                                                                   : "demo-retail.1001.12"},
              {"user_id", "1001"},
              {"store_id", storeId}});
        registerDemoRetailRoutes(retail);
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    ProductModel remember(const char *productId)
    {
        const ProductModel product =
            ProductModel::fromJson(demoCatalogueProduct(QString::fromLatin1(productId)));
        rememberProduct(product);
        return product;
    }

    // A file on disk as the picker hands it over; `reportedSize` is what the file system
    // says of it (the real size unless given).
    PickedFile file(const QString &name, const QByteArray &bytes,
                    std::optional<qint64> reportedSize = std::nullopt)
    {
        const QString path = QDir(tempHome()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        return PickedFile{path, name, reportedSize.value_or(bytes.size())};
    }

    // The multipart parts of a request: (name, file name or empty, content).
    static QList<std::tuple<QString, QString, QByteArray>> parts(const RecordedRequest &request)
    {
        QList<std::tuple<QString, QString, QByteArray>> out;
        const QByteArray type = request.header("content-type");
        const qsizetype at = type.indexOf("boundary=");
        if (at < 0)
            return out;
        QByteArray boundary = type.mid(at + 9);
        if (boundary.startsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        const QByteArray marker = "--" + boundary;
        qsizetype from = request.body.indexOf(marker);
        while (from >= 0) {
            const qsizetype start = from + marker.size();
            const qsizetype next = request.body.indexOf(marker, start);
            if (next < 0)
                break;
            const QByteArray part = request.body.mid(start, next - start);
            from = next;
            const qsizetype split = part.indexOf("\r\n\r\n");
            if (split < 0)
                continue;
            const QByteArray head = part.left(split);
            const auto quoted = [&head](const QByteArray &key) {
                const qsizetype keyAt = head.indexOf(key + "=\"");
                if (keyAt < 0)
                    return QString();
                const qsizetype valueAt = keyAt + key.size() + 2;
                return QString::fromUtf8(head.mid(valueAt, head.indexOf('"', valueAt) - valueAt));
            };
            QByteArray content = part.mid(split + 4);
            if (content.endsWith("\r\n"))
                content.chop(2);
            out << std::make_tuple(quoted(" name"), quoted("filename"), content);
        }
        return out;
    }

    // Labels that show text holding markup must show it as typed.
    static QStringList richLabels(QWidget *root)
    {
        QStringList out;
        for (QLabel *label : root->findChildren<QLabel *>()) {
            if (label->isVisibleTo(root) && label->text().contains(u'<') &&
                label->textFormat() != Qt::PlainText)
                out << label->text();
        }
        return out;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<ProductImagesPicker> picker = std::make_shared<ProductImagesPicker>();
    QStringList messages;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace kelvra::test
