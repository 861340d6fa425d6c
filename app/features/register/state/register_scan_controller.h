#pragma once
// The register's scanning and product search without its widgets. Codes reach the cart by
// three roads — keyboard-wedge keys outside the search field, Enter in the search field, the
// Scan button's entry dialog — and all end in one pipeline that handles one code at a time:
// embedded price and weight codes first, then the product repository's code lookup, the
// optional confirmation, and the weight dialog or a cart line. A code that arrives while
// another is being handled waits its turn (first in, first out); none is dropped, and the
// spinner stays on while codes wait. Lines are added only once the cart holder has read the
// saved cart, so a restored cart never replaces a scan.
//
// Everything the pipeline shows or opens goes through RegisterScanSink, which the register
// screen implements with its dialogs and snack bar; tests implement it with a recorder. The
// controller belongs to the screen: once it is destroyed a running lookup shows and changes
// nothing more. The sink must outlive the controller.

#include "data/models/product_model.h"
#include "features/register/state/variant_selection_form.h"
#include "features/register/state/weight_entry_controller.h"
#include "features/settings/state/scanner_config_provider.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ClockTimer;
class FifoSerializer;
class ProviderContainer;
struct EmbeddedBarcodeResult;

// What the scan pipeline needs of the screen that shows it.
class RegisterScanSink {
public:
    enum class Tone { plain, success, warning, error };
    enum class Icon { none, warning, scale, payments };

    struct Message {
        QString text;
        Tone tone = Tone::plain;
        Icon icon = Icon::none;
        std::chrono::milliseconds duration{4000};
        // Kept 100 logical pixels above the window's bottom edge (above the phone cart bar).
        bool lifted = false;
        // Stays until its action is used or it is dismissed, whatever the duration says.
        bool persistUntilAction = false;
        QString actionLabel; // empty: no action
        std::function<void()> onAction;
    };

    virtual ~RegisterScanSink() = default;

    virtual void showMessage(const Message &message) = 0;
    // The Scan buttons: a spinner while busy; pressable only when not busy and ready. Called
    // on each change, never from the controller's constructor: read scanBusy() and
    // scannerReady() once after making it.
    virtual void scanStateChanged(bool busy, bool scannerReady) = 0;
    // Gives the search field focus (after every scan and every add).
    virtual void focusSearchForScan() = 0;
    virtual QString searchText() const = 0;
    // Sets the field's text without it counting as an edit (no handleSearch from it).
    virtual void setSearchText(const QString &text) = 0;

    // "Add scanned item?" with the title, "Cancel" / "Add to cart": true only for the latter.
    virtual QCoro::Task<bool> confirmScannedProduct(QString title) = 0;
    // The manual entry dialog when `manualEntry`, else the code entry dialog; nothing when
    // cancelled.
    virtual QCoro::Task<std::optional<QString>> askForCode(bool manualEntry) = 0;
    // The weight entry dialog; it hands its line to the cart itself.
    virtual QCoro::Task<void> enterWeight(WeightEntryProductInfo info, VariantModel variant) = 0;
    virtual QCoro::Task<std::optional<VariantSelectionResult>>
    chooseVariant(ProductModel product, VariantStockLevels stock) = 0;

    // The working location's live stock; not loaded by default.
    virtual VariantStockLevels stockLevels() const { return {}; }
    // The click sound and the haptic nudge of an accepted code.
    virtual void acknowledgeScan(bool sound, bool vibration)
    {
        (void)sound;
        (void)vibration;
    }
};

class RegisterScanController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{300};

    // Reads the scanner settings, the embedded-barcode settings, the product repository and
    // list, the cart holder, the connectivity service, the sign-in state and the clock from
    // `container`, each at the moment it is needed.
    RegisterScanController(ProviderContainer &container, RegisterScanSink &sink,
                           QObject *parent = nullptr);
    ~RegisterScanController() override;

    // ---- keyboard-wedge keys (every key press but F9 and auto-repeats)
    struct KeyPress {
        int key = 0;            // Qt::Key
        QString text;           // the event's text
        qint64 timestampMs = 0; // the event's time stamp; 0 reads the clock
        bool searchHasFocus = false;
    };
    // True when the key is the scanner's, so the focused control must not act on it: a
    // character that follows the one before within the gap, and the Enter that submits a scan
    // (on a product tile that Enter would sell the tile instead).
    bool handleKey(const KeyPress &press);

    // ---- the search field
    // Every edit of the field (not the controller's own setSearchText).
    void handleSearch(const QString &text);
    // The time stamp of a key press in the search field, read by the next handleSearch so
    // typing speed is judged by key times rather than by when the edit was handled.
    void noteSearchKeyTime(qint64 timestampMs);
    // Keystroke timing alone; a collection chip calls it with the empty text.
    void trackSearchScannerInput(const QString &text);
    void cancelSearchDebounce();
    // Enter in the search field with the field's text.
    QCoro::Task<> submitProductSearch(QString text);

    // ---- codes
    // The Scan button.
    QCoro::Task<> openBarcodeScanner();
    // Checks and cleans a raw code, then queues it for the pipeline.
    QCoro::Task<> submitScannedCode(QString code, bool keyboardInput);
    // Queues the code; completes once it has been handled (or the controller is gone).
    QCoro::Task<> handleBarcodeScanned(QString code);

    // ---- adding a product (grid taps and the one-product search)
    // A target variant is added as it is; a product with fewer than two variants adds its
    // first; otherwise the variant sheet decides. Measured variants open the weight dialog.
    QCoro::Task<> addProductToCart(ProductModel product,
                                   std::optional<VariantModel> targetVariant = std::nullopt);
    // The stock handed to the cart holder with a counted line: the live quantity when the
    // location's levels are loaded and know the variant, else the displayed stock.
    std::optional<double> currentAvailableQuantity(const VariantModel &variant) const;

    // The one variant whose barcode, SKU or PLU code equals the code (trimmed, letter case
    // ignored); none when no variant or more than one matches.
    static std::optional<VariantModel> findVariantByExactCode(const ProductModel &product,
                                                              const QString &code);

    bool scanBusy() const { return m_queuedScans > 0; }
    bool scannerReady() const { return m_scannerReady; }
    // Codes taken and not yet handled, the running one included.
    int queuedScans() const { return m_queuedScans; }
    const QString &scanBuffer() const { return m_scanBuffer; }
    const QList<qint64> &searchKeyTimes() const { return m_searchKeyTimes; } // microseconds
    TaskScope &tasks() { return m_tasks; }

private:
    QCoro::Task<> waitForScannerSettings(std::shared_ptr<ScannerConfigNotifier> settings);
    ScannerConfig scannerConfig() const;
    std::shared_ptr<ScannerConfigNotifier> scannerConfigNotifier() const;
    bool isOnline() const;
    QString currency() const;
    void setQueuedScans(int count);
    // True when a code was submitted.
    bool endWedgeScan();
    void message(RegisterScanSink::Message message);
    QCoro::Task<bool> confirm(QString title);
    QCoro::Task<> awaitCartHydrated();
    QCoro::Task<> runPipeline(QString code);
    QCoro::Task<> handleEmbeddedBarcode(QString code, EmbeddedBarcodeResult result);
    QCoro::Task<> addVariant(ProductModel product, VariantModel variant, std::int64_t quantity);

    ProviderContainer &m_container;
    RegisterScanSink &m_sink;

    // wedge keys
    QString m_scanBuffer;
    std::optional<qint64> m_lastKeyTimeMs;
    bool m_rapidTyping = false;

    // search field
    QString m_lastSearchText;
    QList<qint64> m_searchKeyTimes; // microseconds
    std::optional<qint64> m_pendingSearchKeyTimeMs;
    std::unique_ptr<ClockTimer> m_searchDebounce;

    // pipeline
    bool m_scannerReady = false;
    int m_queuedScans = 0;
    std::shared_ptr<FifoSerializer> m_scanQueue;
    TaskScope m_tasks;
};

} // namespace kelvra
