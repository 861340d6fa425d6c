// The count session's title-bar menus: bulk pre-fills and the count sheet's download.

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/stock_count_fill.h"
#include "features/inventory/ui/stock_count_menu_item.h"
#include "features/inventory/ui/stock_count_session_screen.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/progress_ring.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// "Skip" of the opening-batch question; closing it without a choice rejects.
constexpr int kCountSheetSkipBatches = 2;

QToolButton *addCountMenuButton(AppBar *bar, const QString &objectName, LineIcon icon,
                                const QString &toolTip, QMenu *&menu, const QString &menuName)
{
    QToolButton *button = bar->addButton({objectName, icon, toolTip});
    button->setPopupMode(QToolButton::InstantPopup);
    menu = new QMenu(button);
    menu->setObjectName(menuName);
    button->setMenu(menu);
    return button;
}

} // namespace

void StockCountSessionScreen::addCountSheetMenu(AppBar *bar)
{
    m_sheetMenu =
        addCountMenuButton(bar, u"countSheetMenuButton"_s, LineIcon::uploadFile,
                           u"Count from a spreadsheet"_s, m_sheetItems, u"countSheetMenu"_s);
    QAction *import = addCountMenuItem(
        m_sheetItems, u"countImportAction"_s, LineIcon::uploadFile, u"Import counts from file"_s,
        u"CSV or Excel: count sheet, inventory export, or SKU/barcode + quantity"_s);
    connect(import, &QAction::triggered, this,
            [this] { m_tasks.start(importCounts(), u"[Inventory] count sheet import"_s); });
    QAction *download = addCountMenuItem(
        m_sheetItems, u"countSheetDownload"_s, LineIcon::download, u"Download count sheet"_s,
        u"Expected on-hand per item (and batch); fill \"counted\""_s);
    connect(download, &QAction::triggered, this,
            [this] { m_tasks.start(downloadCountSheet(), u"[Inventory] count sheet"_s); });
}

void StockCountSessionScreen::addPrefillMenu(AppBar *bar)
{
    m_prefillButton =
        addCountMenuButton(bar, u"countPrefillMenuButton"_s, LineIcon::download,
                           u"Pre-fill count lines"_s, m_prefillMenu, u"countPrefillMenu"_s);
    QAction *onHand = addCountMenuItem(m_prefillMenu, u"countPrefillOnHand"_s, LineIcon::productBox,
                                       u"Load on-hand at this location"_s,
                                       u"Only SKUs with inventory rows here"_s);
    QAction *all =
        addCountMenuItem(m_prefillMenu, u"countPrefillAllProducts"_s, LineIcon::inbox,
                         u"Load all products"_s, u"Every active variant, even with no level row"_s);
    connect(onHand, &QAction::triggered, this, [this] {
        m_tasks.start(prefillFrom(CountPrefillSource::onHand), u"[Inventory] count pre-fill"_s);
    });
    connect(all, &QAction::triggered, this, [this] {
        m_tasks.start(prefillFrom(CountPrefillSource::allProducts),
                      u"[Inventory] count pre-fill"_s);
    });
    m_prefillRing = new ProgressRing(18, 2.0, QColor(), bar);
    m_prefillRing->setObjectName(u"countPrefillRing"_s);
    m_prefillRing->hide();
    bar->addWidget(m_prefillRing);
}

QCoro::Task<> StockCountSessionScreen::prefillFrom(CountPrefillSource source)
{
    QPointer<StockCountSessionScreen> self(this);
    if (isBusy())
        co_return;
    try {
        auto tracking = countTracksBatches(m_container);
        const bool tracked = co_await std::move(tracking);
        if (!self)
            co_return;
        // Batches are counted one by one, or through a count sheet.
        if (tracked) {
            snack(QString::fromLatin1(count_fill_texts::batchTracked));
            co_return;
        }
        if (source == CountPrefillSource::onHand) {
            auto loading = loadOnHand();
            co_await std::move(loading);
            co_return;
        }
        const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
        if (!location) {
            snack(QString::fromLatin1(count_fill_texts::selectLocationFirst));
            co_return;
        }
        auto loading = loadAllProducts(*location);
        co_await std::move(loading);
    } catch (...) {
        if (self)
            snack(u"Unable to prepare count: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> StockCountSessionScreen::loadOnHand()
{
    QPointer<StockCountSessionScreen> self(this);
    // The levels as the workspace holds them now: this location's, or every location's.
    QList<InventoryLevel> levels;
    if (const QList<InventoryLevel> *held =
            m_container.read(inventoryWorkspaceLevelsProvider).valueOrNull())
        levels = *held;
    if (levels.isEmpty()) {
        snack(QString::fromLatin1(count_fill_texts::noInventoryLoaded));
        co_return;
    }
    auto asking =
        confirm(this, u"Load on-hand items?"_s,
                u"Add "_s + QString::number(levels.size()) +
                    u" items currently tracked at this location, at uncounted. Enter a physical "
                    u"on-hand count for each line before submitting."_s,
                u"Load"_s, u"Cancel"_s);
    const bool yes = co_await std::move(asking);
    if (!self || !yes || isBusy())
        co_return;
    m_lines.appendAll(onHandCountLines(m_lines.lines(), levels));
}

QCoro::Task<> StockCountSessionScreen::loadAllProducts(QString locationId)
{
    QPointer<StockCountSessionScreen> self(this);
    auto asking = confirm(this, u"Load all products?"_s,
                          u"Adds every active product variant in the catalog as a count line, "
                          u"including SKUs that have no stock at this location yet. This may "
                          u"take a moment for large catalogs."_s,
                          u"Load"_s, u"Cancel"_s);
    const bool yes = co_await std::move(asking);
    if (!self || !yes || isBusy())
        co_return;
    m_loading = true;
    sync();
    std::optional<CountCatalogue> catalogue;
    std::exception_ptr failure;
    try {
        auto loading = loadCountCatalogue(m_container, std::move(locationId));
        catalogue = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_loading = false;
        sync();
        snack(u"Failed to load products: "_s + failureSentence(failure));
        co_return;
    }
    auto merging = catalogueCountLinesOffThread(m_lines.lines(), std::move(*catalogue));
    CatalogueCountLines merged = co_await std::move(merging);
    if (!self)
        co_return;
    const int added = int(merged.added.size());
    m_loading = false;
    m_lines.appendAll(std::move(merged.added));
    sync();
    snack(catalogueCountMessage(added, merged.skippedPacks));
}

QCoro::Task<> StockCountSessionScreen::downloadCountSheet()
{
    QPointer<StockCountSessionScreen> self(this);
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    if (isBusy() || !location)
        co_return;
    try {
        auto tracking = countTracksBatches(m_container);
        const bool tracked = co_await std::move(tracking);
        if (!self)
            co_return;
        if (tracked) {
            auto counting = countUnbatchedItems(m_container, *location);
            const int unbatched = co_await std::move(counting);
            if (!self)
                co_return;
            if (unbatched > 0) {
                QPointer<ConfirmDialog> asking = new ConfirmDialog(
                    this, u"Create opening batches first?"_s,
                    QString::number(unbatched) +
                        u" items here have stock from before batch tracking. Moving it into "
                        u"opening batches (on-hand unchanged) lets the sheet list a batch number "
                        u"for every row."_s,
                    u"Create batches"_s, u"Skip"_s);
                asking->setObjectName(u"countOpeningBatchesDialog"_s);
                QPushButton *skip = asking->cancelButton();
                QObject::disconnect(skip, nullptr, asking.data(), nullptr);
                connect(skip, &QPushButton::clicked, asking.data(),
                        [asking] { asking->done(kCountSheetSkipBatches); });
                const int answer = co_await showModal(asking);
                if (asking)
                    asking->deleteLater();
                if (!self || (answer != QDialog::Accepted && answer != kCountSheetSkipBatches))
                    co_return;
                if (answer == QDialog::Accepted) {
                    auto opening = openCountOpeningBatches(m_container, *location);
                    co_await std::move(opening);
                    if (!self)
                        co_return;
                }
            }
        }
        auto downloading = kelvra::downloadCountSheet(m_container, *location);
        QByteArray sheet = co_await std::move(downloading);
        if (!self)
            co_return;
        const std::optional<LocationModel> place = m_container.read(inventoryLocationProvider);
        const QString name =
            countSheetFileName(place ? std::optional<QString>(place->name()) : std::nullopt);
        auto saving = saveBytesToChosenFile(this, std::move(sheet), name, u"csv"_s);
        const std::optional<QString> path = co_await std::move(saving);
        if (!self || !path)
            co_return;
        snack(u"Saved "_s + *path + u". Fill the \"counted\" column, then import it."_s);
    } catch (...) {
        if (self)
            snack(u"Download failed: "_s + countSheetFailureText(std::current_exception()));
    }
}

} // namespace kelvra
