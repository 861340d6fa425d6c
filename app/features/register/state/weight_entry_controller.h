#pragma once
// What the weight (or measured quantity) dialog knows and decides, without a widget: the
// typed entry, the scale's readings, the tare, the price and the line it hands to the cart.
// Once closed it ignores everything still arriving (a late scale read, a queued reading).

#include "data/models/money.h"
#include "data/models/product_model.h"
#include "foundation/utils/async/task_scope.h"
#include "services/scale_service.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

struct WeightEntryProductInfo {
    QString name;
    std::optional<QString> imageUrl;

    static WeightEntryProductInfo fromProduct(const ProductModel &product);
    static WeightEntryProductInfo fromLookupProduct(const BarcodeLookupProduct &product);
};

// The dialog handed a line to the cart; no result means it was closed without one.
struct WeightEntryResult {};

// What the cart receives.
struct WeightEntryLine {
    std::optional<QString> imageUrl;
    QString productTitle;
    VariantModel variant;
    QString unitCode;
    Money unitPrice;
    double enteredQuantity = 0;
};

enum class WeightEntryTone { warning, error };
enum class WeightEntryKeyAction { none, added, closed };

// True only for "kg", "g", "lb" and "oz", as written.
bool isWeighedUnit(const QString &unit);
// A reading in kg, g, lb or oz written in `unit` (one of those too); none for any other pair.
std::optional<double> convertScaleWeight(double weight, const QString &fromUnit,
                                         const QString &toUnit);

class WeightEntryController {
public:
    using MessageSink = std::function<void(const QString &text, WeightEntryTone tone)>;
    using LineSink = std::function<void(const WeightEntryLine &line)>;

    // `scale` may be null (no scale service); its status is read once, here.
    WeightEntryController(WeightEntryProductInfo info, VariantModel variant, QString currency,
                          std::shared_ptr<ScaleService> scale, LineSink addLine,
                          MessageSink message);
    ~WeightEntryController();
    WeightEntryController(const WeightEntryController &) = delete;
    WeightEntryController &operator=(const WeightEntryController &) = delete;

    // Called after every change of what is shown.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    const WeightEntryProductInfo &info() const { return m_info; }
    const QString &unit() const { return m_unit; }
    bool weighed() const { return m_weighed; }
    bool scaleConnected() const { return m_scaleConnected; }
    bool readInProgress() const { return m_reading; }
    bool isClosed() const { return m_closed; }
    const QString &entry() const { return m_entry; }
    double weight() const { return m_weight; }
    double tare() const { return m_tare; }
    double net() const;
    Money unitPrice() const;
    // The net amount times the unit price, taken to cents as the cart takes the line.
    Money totalPrice() const;
    bool canAdd() const { return net() > 0; }

    QString title() const;          // "Enter Weight" / "Enter Quantity"
    QString subtitle() const;       // "Sold by weight" / "Sold by unit"
    QString unitPriceText() const;  // "MVR 45.00 / kg"
    QString weightText() const;     // the gross, "1.000 kg"
    QString tareText() const;       // "Tare: 0.250 kg"
    QString netText() const;        // "Net: 1.250 kg"
    QString totalText() const;      // "MVR 15.00"
    QString addButtonText() const;  // "Add MVR 15.00", or the title while it can't add
    QString statusText() const;     // "Scale Connected" / "Manual Entry"
    QString tareButtonText() const; // "Set Tare (T)" / "Clear Tare"

    void appendDigit(int digit);
    void appendPoint();
    void backspace();
    void clearEntry();
    void setTare();
    void clearTare();
    // The tare button: sets a tare while there is none, else clears it.
    void toggleTare();
    // A reading from the scale's stream.
    void takeReading(const ScaleReading &reading);
    // The S key: asks the scale for one reading.
    void readScale();
    // Hands the line to the cart and closes; a message instead while net is 0 or less.
    bool add();
    void close();
    // One key-down (a Qt::Key and whether it came from the keypad).
    WeightEntryKeyAction handleKey(int key);

    // Running scale reads, for tests.
    TaskScope &tasks() { return m_tasks; }

private:
    QCoro::Task<> readScaleOnce();
    bool applyReading(const ScaleReading &reading);
    void setEntry(QString entry);
    QString quantityName() const;
    void changed();
    void tell(const QString &text, WeightEntryTone tone);

    WeightEntryProductInfo m_info;
    VariantModel m_variant;
    QString m_currency;
    std::shared_ptr<ScaleService> m_scale;
    LineSink m_addLine;
    MessageSink m_message;
    std::function<void()> m_onChanged;
    QString m_unit;
    bool m_weighed = false;
    bool m_scaleConnected = false;
    bool m_reading = false;
    bool m_closed = false;
    QString m_entry;
    double m_weight = 0;
    double m_tare = 0;
    BroadcastListening m_readings;
    TaskScope m_tasks;
};

} // namespace kelvra
