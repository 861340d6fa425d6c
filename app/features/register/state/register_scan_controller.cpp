#include "features/register/state/register_scan_controller.h"

#include "data/repositories/product_lookup_unavailable_exception.h"
#include "data/repositories/product_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/product_provider.h"
#include "features/settings/state/barcode_settings_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/fifo_serializer.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "services/embedded_barcode_parser.h"
#include "services/scanner_input.h"
#include "session/entries/product_repository_provider.h"
#include "session/session_context.h"

#include <QtCore/QPointer>

#include <exception>
#include <utility>

namespace kelvra {

namespace {

using ScanMessage = RegisterScanSink::Message;
using ScanTone = RegisterScanSink::Tone;
using ScanIcon = RegisterScanSink::Icon;

const QString kScanLookupUnavailableText = QStringLiteral(
    "Could not reach the product service and this code is not in the offline catalogue. "
    "Check the connection or sync products.");
const QString kScanBluetoothText =
    QStringLiteral("Bluetooth scanner support is not available yet.");

// A lifted bar: floats 100 px above the bottom, over the phone cart bar.
ScanMessage liftedScanMessage(QString text, ScanTone tone, ScanIcon icon,
                              std::chrono::milliseconds duration)
{
    ScanMessage message;
    message.text = std::move(text);
    message.tone = tone;
    message.icon = icon;
    message.duration = duration;
    message.lifted = true;
    return message;
}

ScanMessage plainScanMessage(QString text, ScanTone tone = ScanTone::plain)
{
    ScanMessage message;
    message.text = std::move(text);
    message.tone = tone;
    return message;
}

std::optional<QString> scanFirstImageSrc(const QList<ProductImage> &images)
{
    if (images.isEmpty())
        return std::nullopt;
    return images.front().src();
}

bool scanCodeEquals(const std::optional<QString> &code, const QString &key)
{
    return code && code->trimmed().toLower() == key;
}

// Keeps the list holder alive while its search runs.
QCoro::Task<> runRegisterProductSearch(std::shared_ptr<ProductNotifier> products, QString text)
{
    auto searching = products->search(std::move(text));
    co_await std::move(searching);
}

bool isScanEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Group separator (GS1 field separator) or printable ASCII without the blank.
bool isScanCharacter(const QString &text)
{
    if (text.size() != 1)
        return false;
    const char16_t unit = text.front().unicode();
    return unit == 29 || (unit >= 33 && unit <= 126);
}

} // namespace

RegisterScanController::RegisterScanController(ProviderContainer &container, RegisterScanSink &sink,
                                               QObject *parent)
    : QObject(parent)
    , m_container(container)
    , m_sink(sink)
    , m_scanQueue(std::make_shared<FifoSerializer>())
{
    m_searchDebounce = m_container.read(clockProvider)->createTimer();
    auto settings = scannerConfigNotifier();
    if (settings->isReady()) {
        m_scannerReady = true;
        return;
    }
    m_tasks.start(waitForScannerSettings(std::move(settings)),
                  QStringLiteral("RegisterScanController.ready"));
}

QCoro::Task<>
RegisterScanController::waitForScannerSettings(std::shared_ptr<ScannerConfigNotifier> settings)
{
    QPointer<RegisterScanController> self(this);
    co_await settings->ready();
    if (!self)
        co_return;
    m_scannerReady = true;
    m_sink.scanStateChanged(scanBusy(), true);
}

RegisterScanController::~RegisterScanController()
{
    m_tasks.end();
}

std::shared_ptr<ScannerConfigNotifier> RegisterScanController::scannerConfigNotifier() const
{
    return m_container.notifier(scannerConfigProvider);
}

ScannerConfig RegisterScanController::scannerConfig() const
{
    return scannerConfigNotifier()->state();
}

bool RegisterScanController::isOnline() const
{
    const auto connectivity = m_container.read(connectivityServiceProvider);
    return connectivity && connectivity->isOnline();
}

QString RegisterScanController::currency() const
{
    const AuthState auth = m_container.read(sessionContextProvider);
    const std::optional<StoreModel> &store = auth.selectedStore();
    if (store && store->currency() && !store->currency()->isEmpty())
        return *store->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

void RegisterScanController::message(RegisterScanSink::Message message)
{
    m_sink.showMessage(message);
}

void RegisterScanController::setQueuedScans(int count)
{
    const bool wasBusy = scanBusy();
    m_queuedScans = count;
    if (wasBusy != scanBusy())
        m_sink.scanStateChanged(scanBusy(), m_scannerReady);
}

// ---- keyboard-wedge keys

bool RegisterScanController::handleKey(const KeyPress &press)
{
    if (press.searchHasFocus || !m_scannerReady)
        return false;
    const ScannerConfig config = scannerConfig();
    const ScannerConfigurationMode mode = config.scannerMode();
    if (mode == ScannerConfigurationMode::camera || mode == ScannerConfigurationMode::bluetooth) {
        m_scanBuffer.clear();
        m_rapidTyping = false;
        m_lastKeyTimeMs.reset();
        return false;
    }
    const qint64 now = press.timestampMs != 0
                           ? press.timestampMs
                           : m_container.read(clockProvider)->now().toMSecsSinceEpoch();
    bool within = false;
    if (m_lastKeyTimeMs) {
        const qint64 gap = now - *m_lastKeyTimeMs;
        within = gap <= config.keystrokeDelayMs();
        if (!within) {
            m_scanBuffer.clear();
            m_rapidTyping = false;
        }
    }
    m_lastKeyTimeMs = now;

    if (isScanEnterKey(press.key))
        return endWedgeScan();
    if (!isScanCharacter(press.text))
        return false;
    const bool continues = !m_scanBuffer.isEmpty() && within;
    if (continues)
        m_rapidTyping = true;
    m_scanBuffer.append(press.text);
    return continues;
}

bool RegisterScanController::endWedgeScan()
{
    const QString code = m_scanBuffer.trimmed();
    m_scanBuffer.clear();
    const ScannerConfig config = scannerConfig();
    const QString &prefix = config.scannerPrefix();
    const QString &suffix = config.scannerSuffix();
    const bool looksScanned = (!prefix.isEmpty() && code.startsWith(prefix)) ||
                              (!suffix.isEmpty() && code.endsWith(suffix)) ||
                              config.scannerMode() == ScannerConfigurationMode::usb ||
                              m_rapidTyping;
    m_rapidTyping = false;
    if (code.isEmpty() || !looksScanned)
        return false;
    m_tasks.start(submitScannedCode(code, true), QStringLiteral("RegisterScanController.wedge"));
    return true;
}

// ---- the search field

void RegisterScanController::noteSearchKeyTime(qint64 timestampMs)
{
    m_pendingSearchKeyTimeMs = timestampMs;
}

void RegisterScanController::trackSearchScannerInput(const QString &text)
{
    qint64 nowUs = 0;
    if (m_pendingSearchKeyTimeMs && *m_pendingSearchKeyTimeMs != 0)
        nowUs = *m_pendingSearchKeyTimeMs * 1000;
    else
        nowUs = m_container.read(clockProvider)->nowMicrosSinceEpoch();
    m_pendingSearchKeyTimeMs.reset();

    if (text.isEmpty()) {
        m_searchKeyTimes.clear();
    } else if (text.size() == m_lastSearchText.size() + 1 && text.startsWith(m_lastSearchText)) {
        m_searchKeyTimes.append(nowUs);
    } else if (text.size() == 1) {
        m_searchKeyTimes = {nowUs};
    } else {
        m_searchKeyTimes.clear();
    }
    m_lastSearchText = text;
}

void RegisterScanController::cancelSearchDebounce()
{
    m_searchDebounce->stop();
}

void RegisterScanController::handleSearch(const QString &text)
{
    trackSearchScannerInput(text);
    cancelSearchDebounce();
    auto products = m_container.notifier(productProvider);
    if (text.isEmpty()) {
        m_tasks.start(runRegisterProductSearch(std::move(products), QString()),
                      QStringLiteral("RegisterScanController.search"));
        return;
    }
    products->prepareSearch(text);
    QPointer<RegisterScanController> self(this);
    m_searchDebounce->start(kSearchDebounce, false, [self, text] {
        if (!self)
            return;
        self->m_tasks.start(
            runRegisterProductSearch(self->m_container.notifier(productProvider), text),
            QStringLiteral("RegisterScanController.search"));
    });
}

QCoro::Task<> RegisterScanController::submitProductSearch(QString text)
{
    QPointer<RegisterScanController> self(this);
    {
        auto settings = scannerConfigNotifier();
        co_await settings->ready();
    }
    if (!self || m_sink.searchText() != text)
        co_return;
    const QString code = text.trimmed();
    if (code.isEmpty())
        co_return;

    const ScannerConfig config = scannerConfig();
    const QString &prefix = config.scannerPrefix();
    const QString &suffix = config.scannerSuffix();
    const bool looksScanned =
        (!prefix.isEmpty() && code.startsWith(prefix)) ||
        (!suffix.isEmpty() && code.endsWith(suffix)) ||
        (m_searchKeyTimes.size() == code.size() &&
         ScannerInput::isRapidSequence(m_searchKeyTimes,
                                       std::chrono::milliseconds(config.keystrokeDelayMs())));
    const ScannerConfigurationMode mode = config.scannerMode();
    const bool keyboardAllowed =
        mode == ScannerConfigurationMode::automatic || mode == ScannerConfigurationMode::usb;

    if (looksScanned && !keyboardAllowed) {
        m_sink.setSearchText(QString());
        handleSearch(QString());
        message(
            plainScanMessage(mode == ScannerConfigurationMode::bluetooth
                                 ? kScanBluetoothText
                                 : QStringLiteral("Keyboard scans are disabled in Camera mode.")));
        co_return;
    }

    if (!keyboardAllowed || (mode == ScannerConfigurationMode::automatic && !looksScanned)) {
        cancelSearchDebounce();
        {
            auto products = m_container.notifier(productProvider);
            auto searching = products->search(code);
            co_await std::move(searching);
        }
        if (!self)
            co_return;
        const ProductListState list = m_container.read(productProvider);
        if (list.isLoading || list.searchQuery != code || m_sink.searchText() != text ||
            list.products.size() != 1)
            co_return;
        const ProductModel product = list.products.first();
        const std::optional<VariantModel> variant = findVariantByExactCode(product, code);
        m_sink.setSearchText(QString());
        handleSearch(QString());
        auto adding = addProductToCart(product, variant);
        co_await std::move(adding);
        co_return;
    }

    m_lastSearchText.clear();
    m_searchKeyTimes.clear();
    m_sink.setSearchText(QString());
    handleSearch(QString());
    auto submitting = submitScannedCode(code, true);
    co_await std::move(submitting);
}

// ---- codes

QCoro::Task<> RegisterScanController::openBarcodeScanner()
{
    if (scanBusy() || !m_scannerReady)
        co_return;
    QPointer<RegisterScanController> self(this);
    const ScannerConfigurationMode mode = scannerConfig().scannerMode();
    if (mode == ScannerConfigurationMode::bluetooth) {
        message(plainScanMessage(kScanBluetoothText));
        co_return;
    }
    const bool usb = mode == ScannerConfigurationMode::usb;
    auto asking = m_sink.askForCode(usb);
    const std::optional<QString> code = co_await std::move(asking);
    if (!self || !code)
        co_return;
    auto submitting = submitScannedCode(*code, usb);
    co_await std::move(submitting);
}

QCoro::Task<> RegisterScanController::submitScannedCode(QString code, bool keyboardInput)
{
    QPointer<RegisterScanController> self(this);
    {
        auto settings = scannerConfigNotifier();
        co_await settings->ready();
    }
    if (!self)
        co_return;
    const ScannerConfig config = scannerConfig();
    if (keyboardInput && config.scannerMode() == ScannerConfigurationMode::camera) {
        message(plainScanMessage(QStringLiteral("Keyboard scanning is disabled in Camera mode.")));
        co_return;
    }
    const std::optional<QString> normalized =
        keyboardInput
            ? ScannerInput::normalize(code, config.minBarcodeLength(), config.scannerPrefix(),
                                      config.scannerSuffix())
            : ScannerInput::normalize(code, config.minBarcodeLength(), QString(), QString());
    if (!normalized) {
        message(plainScanMessage(QStringLiteral("Invalid scanner input. Check the minimum length "
                                                "and configured scanner prefix/suffix."),
                                 ScanTone::warning));
        co_return;
    }
    m_sink.acknowledgeScan(config.soundEnabled(), config.vibrationEnabled());
    auto handling = handleBarcodeScanned(*normalized);
    co_await std::move(handling);
}

QCoro::Task<> RegisterScanController::handleBarcodeScanned(QString code)
{
    // Taken synchronously, so the spinner shows before the first await and codes keep the
    // order in which they arrived.
    QPointer<RegisterScanController> self(this);
    std::shared_ptr<FifoSerializer> queue = m_scanQueue;
    setQueuedScans(m_queuedScans + 1);
    const auto turn = [self, code]() -> QCoro::Task<> {
        if (!self)
            co_return;
        auto running = self->runPipeline(code);
        co_await std::move(running);
    };
    auto waiting = queue->run(turn);
    co_await std::move(waiting);
    if (!self)
        co_return;
    setQueuedScans(m_queuedScans - 1);
    m_sink.focusSearchForScan();
}

QCoro::Task<> RegisterScanController::awaitCartHydrated()
{
    auto cart = m_container.notifier(cartProvider);
    if (cart->isHydrated())
        co_return;
    auto reading = cart->hydrated();
    co_await std::move(reading);
}

QCoro::Task<bool> RegisterScanController::confirm(QString title)
{
    if (scannerConfig().autoAddToCart())
        co_return true;
    QPointer<RegisterScanController> self(this);
    auto asking = m_sink.confirmScannedProduct(title);
    const bool answer = co_await std::move(asking);
    co_return answer &&self;
}

QCoro::Task<> RegisterScanController::runPipeline(QString code)
{
    QPointer<RegisterScanController> self(this);
    {
        auto reading = awaitCartHydrated();
        co_await std::move(reading);
    }
    if (!self)
        co_return;

    const std::optional<EmbeddedBarcodeResult> embedded = EmbeddedBarcodeParser::parseWithSettings(
        code, m_container.read(effectiveBarcodeSettingsProvider));
    if (embedded) {
        auto handling = handleEmbeddedBarcode(code, *embedded);
        co_await std::move(handling);
        co_return;
    }

    std::exception_ptr failure;
    try {
        std::optional<BarcodeLookupResult> answer;
        {
            auto repository = m_container.read(productRepositoryProvider);
            auto lookup = repository->lookupProductForScan(code);
            answer = co_await std::move(lookup);
        }
        if (!self)
            co_return;
        if (!answer) {
            ScanMessage notFound = liftedScanMessage(
                (isOnline() ? QStringLiteral("Product not found: ")
                            : QStringLiteral("Product not found in the offline catalogue: ")) +
                    code,
                ScanTone::warning, ScanIcon::warning, std::chrono::seconds(2));
            notFound.persistUntilAction = true;
            notFound.actionLabel = QStringLiteral("Search");
            notFound.onAction = [self, code] {
                if (!self)
                    return;
                self->m_sink.setSearchText(code);
                self->handleSearch(code);
            };
            message(std::move(notFound));
            co_return;
        }
        const QString title = answer->product().title();
        auto asking = confirm(title);
        const bool confirmed = co_await std::move(asking);
        if (!self || !confirmed)
            co_return;
        const VariantModel &variant = answer->variant();
        if (variant.isMeasured()) {
            auto weighing = m_sink.enterWeight(
                WeightEntryProductInfo::fromLookupProduct(answer->product()), variant);
            co_await std::move(weighing);
            co_return;
        }
        m_container.notifier(cartProvider)
            ->addVariant(variant, title, scanFirstImageSrc(answer->product().images()), 1,
                         currentAvailableQuantity(variant));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self)
        co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const ProductLookupUnavailableException &) {
        message(liftedScanMessage(kScanLookupUnavailableText, ScanTone::error, ScanIcon::none,
                                  std::chrono::seconds(4)));
    } catch (...) {
        message(liftedScanMessage(QStringLiteral("Error looking up code: ") + describe(failure),
                                  ScanTone::error, ScanIcon::none, std::chrono::seconds(4)));
    }
}

QCoro::Task<> RegisterScanController::handleEmbeddedBarcode(QString code,
                                                            EmbeddedBarcodeResult result)
{
    QPointer<RegisterScanController> self(this);
    std::exception_ptr failure;
    try {
        std::optional<BarcodeLookupResult> answer;
        {
            auto repository = m_container.read(productRepositoryProvider);
            auto lookup = repository->lookupProductForScan(result.itemCode);
            answer = co_await std::move(lookup);
        }
        if (!self)
            co_return;
        if (!answer) {
            message(liftedScanMessage(
                (isOnline()
                     ? QStringLiteral("Product not found for embedded barcode item code: ")
                     : QStringLiteral(
                           "Embedded barcode item code not found in the offline catalogue: ")) +
                    result.itemCode,
                ScanTone::warning, ScanIcon::warning, std::chrono::seconds(3)));
            co_return;
        }
        const QString title = answer->product().title();
        auto asking = confirm(title);
        const bool confirmed = co_await std::move(asking);
        if (!self || !confirmed)
            co_return;
        const double value = result.price ? *result.price : (result.weight ? *result.weight : 0.0);
        const std::optional<QString> image = scanFirstImageSrc(answer->product().images());
        auto cart = m_container.notifier(cartProvider);
        // "Added" only for a line the cart took; a refused one says why.
        const auto refused = [this, &cart] {
            message(liftedScanMessage(cart->refusal().value_or(QString()), ScanTone::error,
                                      ScanIcon::none, std::chrono::seconds(4)));
        };
        if (result.dataType == EmbeddedDataType::weight) {
            const QString unit =
                result.unit && !result.unit->isEmpty() ? *result.unit : QStringLiteral("kg");
            if (!cart->addEmbeddedWeightItem(image, title, answer->variant(), unit, value))
                refused();
            else
                message(liftedScanMessage(
                    QStringLiteral("Added %1: %2").arg(title, formatWeight(value, unit)),
                    ScanTone::success, ScanIcon::scale, std::chrono::seconds(2)));
        } else if (result.dataType == EmbeddedDataType::price) {
            if (!cart->addEmbeddedPriceItem(code, image, title, answer->variant(),
                                            Money::fromReal(value)))
                refused();
            else
                message(liftedScanMessage(
                    QStringLiteral("Added %1: %2").arg(title, formatMoney(value, currency())),
                    ScanTone::success, ScanIcon::payments, std::chrono::seconds(2)));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self)
        co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const ProductLookupUnavailableException &) {
        message(liftedScanMessage(kScanLookupUnavailableText, ScanTone::error, ScanIcon::none,
                                  std::chrono::seconds(4)));
    } catch (...) {
        message(liftedScanMessage(QStringLiteral("Error processing embedded barcode: ") +
                                      describe(failure),
                                  ScanTone::error, ScanIcon::none, std::chrono::seconds(4)));
    }
}

// ---- adding a product

std::optional<double>
RegisterScanController::currentAvailableQuantity(const VariantModel &variant) const
{
    if (!variant.isMeasured()) {
        const VariantStockLevels stock = m_sink.stockLevels();
        if (stock.loaded) {
            if (const std::optional<double> live = stock.availableFor(variant.id()))
                return live;
        }
    }
    return variant.displayInventoryQuantity();
}

QCoro::Task<> RegisterScanController::addProductToCart(ProductModel product,
                                                       std::optional<VariantModel> targetVariant)
{
    if (targetVariant) {
        auto adding = addVariant(product, *targetVariant, 1);
        co_await std::move(adding);
        co_return;
    }
    if (product.variants().size() < 2) {
        if (product.variants().isEmpty())
            co_return;
        auto adding = addVariant(product, product.variants().front(), 1);
        co_await std::move(adding);
        co_return;
    }
    QPointer<RegisterScanController> self(this);
    auto choosing = m_sink.chooseVariant(product, m_sink.stockLevels());
    const std::optional<VariantSelectionResult> choice = co_await std::move(choosing);
    if (!self || !choice)
        co_return;
    auto adding = addVariant(product, choice->variant, choice->quantity);
    co_await std::move(adding);
}

QCoro::Task<> RegisterScanController::addVariant(ProductModel product, VariantModel variant,
                                                 std::int64_t quantity)
{
    QPointer<RegisterScanController> self(this);
    if (variant.isMeasured()) {
        auto weighing = m_sink.enterWeight(WeightEntryProductInfo::fromProduct(product), variant);
        co_await std::move(weighing);
    } else {
        auto reading = awaitCartHydrated();
        co_await std::move(reading);
        if (!self)
            co_return;
        m_container.notifier(cartProvider)
            ->addVariant(variant, product.title(), scanFirstImageSrc(product.images()), quantity,
                         currentAvailableQuantity(variant));
    }
    if (self)
        m_sink.focusSearchForScan();
}

std::optional<VariantModel>
RegisterScanController::findVariantByExactCode(const ProductModel &product, const QString &code)
{
    const QString key = code.trimmed().toLower();
    if (key.isEmpty())
        return std::nullopt;
    std::optional<VariantModel> match;
    for (const VariantModel &variant : product.variants()) {
        if (scanCodeEquals(variant.barcode(), key) || scanCodeEquals(variant.sku(), key) ||
            scanCodeEquals(variant.pluCode(), key)) {
            if (match)
                return std::nullopt;
            match = variant;
        }
    }
    return match;
}

} // namespace kelvra

#include "moc_register_scan_controller.cpp"
