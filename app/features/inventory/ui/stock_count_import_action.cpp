#include "features/inventory/ui/stock_count_import_action.h"

#include "features/inventory/state/stock_count_import.h"
#include "features/inventory/state/stock_count_session_model.h"
#include "features/inventory/ui/stock_count_import_review.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<> importCountsFromFile(QWidget *session, ProviderContainer &container,
                                   StockCountLinesModel *lines, QString locationId,
                                   std::function<void(bool)> setLoading)
{
    QPointer<QWidget> self(session);
    ProviderContainer *held = &container;
    auto picking =
        filePicker().pickFile(session, u"Import counts from file"_s, countSheetExtensions());
    const std::optional<PickedFile> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    const QString name = countSheetBaseName(
        picked->name.isEmpty() ? QFileInfo(picked->path).fileName() : picked->name);
    setLoading(true);
    auto reading = readCountSheet(picked->path, picked->size);
    const std::optional<QByteArray> bytes = co_await std::move(reading);
    if (!self)
        co_return;
    if (!bytes) {
        setLoading(false);
        SnackBar::show(session, countSheetUnreadableText(name));
        co_return;
    }
    // Kept for the review's further previews of the same sheet, until the import ends.
    const auto sheet = std::make_shared<const QByteArray>(*bytes);
    std::optional<StockCountImportPreview> preview;
    try {
        auto previewing = previewCountSheet(*held, *sheet, name, locationId);
        preview = co_await std::move(previewing);
    } catch (...) {
        const QString message = countSheetFailureMessage(std::current_exception());
        if (self) {
            setLoading(false);
            SnackBar::show(session, u"Import failed: "_s + message);
        }
        co_return;
    }
    if (!self)
        co_return;
    setLoading(false);
    auto reviewing = showStockCountImportReview(
        session, name,
        [held, locationId](QStringList variantIds) {
            return openCountSheetBatches(*held, locationId, std::move(variantIds));
        },
        std::move(*preview),
        [held, sheet, name, locationId] {
            return previewCountSheet(*held, *sheet, name, locationId);
        });
    const std::optional<QList<StockCountImportLine>> chosen = co_await std::move(reviewing);
    if (!self || !chosen)
        co_return;
    CountImportMerge merge = mergeImportedCountLines(lines->lines(), *chosen);
    // One update: the count's lines as the merge left them.
    lines->clear();
    lines->appendAll(std::move(merge.lines));
    SnackBar::show(session, countImportMergeText(merge));
}

} // namespace kelvra
