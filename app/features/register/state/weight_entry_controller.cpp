#include "features/register/state/weight_entry_controller.h"

#include "data/models/sale/cart_state.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/Qt>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kWeightEntryMaxDecimals = 3;

// Kilograms per unit of the scale units the dialog understands.
std::optional<double> weightEntryKgPerUnit(const QString &unit)
{
    if (unit == u"kg"_s)
        return 1.0;
    if (unit == u"g"_s)
        return 0.001;
    if (unit == u"lb"_s)
        return 0.45359237;
    if (unit == u"oz"_s)
        return 0.45359237 / 16.0;
    return std::nullopt;
}

QString weightEntryUnitOf(const VariantModel &variant)
{
    for (const auto &unit :
         {variant.sellingUnitCode(), variant.sellingUnit(), variant.weightUnit()}) {
        if (unit)
            return *unit;
    }
    return QStringLiteral("each");
}

} // namespace

bool isWeighedUnit(const QString &unit)
{
    return weightEntryKgPerUnit(unit).has_value();
}

std::optional<double> convertScaleWeight(double weight, const QString &fromUnit,
                                         const QString &toUnit)
{
    const auto from = weightEntryKgPerUnit(fromUnit);
    const auto to = weightEntryKgPerUnit(toUnit);
    if (!from || !to)
        return std::nullopt;
    if (fromUnit == toUnit)
        return weight;
    return weight * *from / *to;
}

WeightEntryProductInfo WeightEntryProductInfo::fromProduct(const ProductModel &product)
{
    WeightEntryProductInfo info{product.title(), std::nullopt};
    if (!product.images().isEmpty())
        info.imageUrl = product.images().front().src();
    return info;
}

WeightEntryProductInfo
WeightEntryProductInfo::fromLookupProduct(const BarcodeLookupProduct &product)
{
    WeightEntryProductInfo info{product.title(), std::nullopt};
    if (!product.images().isEmpty())
        info.imageUrl = product.images().front().src();
    return info;
}

WeightEntryController::WeightEntryController(WeightEntryProductInfo info, VariantModel variant,
                                             QString currency, std::shared_ptr<ScaleService> scale,
                                             LineSink addLine, MessageSink message)
    : m_info(std::move(info))
    , m_variant(std::move(variant))
    , m_currency(currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : std::move(currency))
    , m_scale(std::move(scale))
    , m_addLine(std::move(addLine))
    , m_message(std::move(message))
    , m_unit(weightEntryUnitOf(m_variant))
    , m_weighed(isWeighedUnit(m_unit))
{
    // The status is read once; a scale connected later is not picked up by an open dialog.
    if (m_weighed && m_scale && m_scale->status() == ScaleConnectionStatus::connected) {
        m_scaleConnected = true;
        m_readings =
            m_scale->weightStream([this](const ScaleReading &reading) { takeReading(reading); });
    }
}

WeightEntryController::~WeightEntryController()
{
    close();
}

double WeightEntryController::net() const
{
    return m_weighed ? m_weight - m_tare : m_weight;
}

Money WeightEntryController::unitPrice() const
{
    return Money::fromCents(m_variant.unitSellingPriceCents(), m_currency);
}

Money WeightEntryController::totalPrice() const
{
    const double n = net();
    if (!(n > 0))
        return Money::fromCents(0, m_currency);
    return Money::fromCents(cartWeighedCents(n, m_variant.unitSellingPriceCents()), m_currency);
}

QString WeightEntryController::title() const
{
    return m_weighed ? QStringLiteral("Enter Weight") : QStringLiteral("Enter Quantity");
}

QString WeightEntryController::subtitle() const
{
    return m_weighed ? QStringLiteral("Sold by weight") : QStringLiteral("Sold by unit");
}

QString WeightEntryController::unitPriceText() const
{
    return unitPrice().toText() + u" / "_s + m_unit;
}

QString WeightEntryController::weightText() const
{
    return formatWeight(m_weight, m_unit);
}

QString WeightEntryController::tareText() const
{
    return u"Tare: "_s + formatWeight(m_tare, m_unit);
}

QString WeightEntryController::netText() const
{
    return u"Net: "_s + formatWeight(net(), m_unit);
}

QString WeightEntryController::totalText() const
{
    return totalPrice().toText();
}

QString WeightEntryController::addButtonText() const
{
    return canAdd() ? u"Add "_s + totalText() : title();
}

QString WeightEntryController::statusText() const
{
    return m_weighed && m_scaleConnected ? QStringLiteral("Scale Connected")
                                         : QStringLiteral("Manual Entry");
}

QString WeightEntryController::tareButtonText() const
{
    return m_tare > 0 ? QStringLiteral("Clear Tare") : QStringLiteral("Set Tare (T)");
}

QString WeightEntryController::quantityName() const
{
    return m_weighed ? QStringLiteral("weight") : QStringLiteral("quantity");
}

void WeightEntryController::setEntry(QString entry)
{
    m_entry = std::move(entry);
    // Keys and scale readings give at most three decimals; "0." reads 0, a scale's "-0.004" as it
    // is.
    const TypedDecimal typed = readTypedDecimal(
        m_entry, {.decimals = kWeightEntryMaxDecimals, .allowNegative = true, .blankIsZero = true});
    m_weight = typed.scaled ? typedDecimalToReal(*typed.scaled, kWeightEntryMaxDecimals) : 0.0;
    changed();
}

void WeightEntryController::appendDigit(int digit)
{
    if (m_closed || digit < 0 || digit > 9)
        return;
    const qsizetype point = m_entry.indexOf(u'.');
    if (point >= 0 && m_entry.size() - point - 1 >= kWeightEntryMaxDecimals)
        return;
    setEntry(m_entry + QString::number(digit));
}

void WeightEntryController::appendPoint()
{
    if (m_closed || m_entry.contains(u'.'))
        return;
    setEntry(m_entry.isEmpty() ? QStringLiteral("0.") : m_entry + u'.');
}

void WeightEntryController::backspace()
{
    if (m_closed || m_entry.isEmpty())
        return;
    setEntry(m_entry.chopped(1));
}

void WeightEntryController::clearEntry()
{
    if (m_closed)
        return;
    setEntry(QString());
}

void WeightEntryController::setTare()
{
    if (m_closed || !m_weighed || m_weight <= 0)
        return;
    m_tare = m_weight;
    changed();
}

void WeightEntryController::clearTare()
{
    if (m_closed)
        return;
    m_tare = 0;
    changed();
}

void WeightEntryController::toggleTare()
{
    if (m_tare > 0)
        clearTare();
    else
        setTare();
}

bool WeightEntryController::applyReading(const ScaleReading &reading)
{
    // A swinging scale or a figure in a unit that can't be converted would price the line
    // wrongly, so it is left out.
    if (!reading.stable)
        return false;
    const auto weight = convertScaleWeight(reading.weight, reading.unit, m_unit);
    if (!weight)
        return false;
    setEntry(QString::number(*weight, 'f', kWeightEntryMaxDecimals));
    return true;
}

void WeightEntryController::takeReading(const ScaleReading &reading)
{
    if (m_closed || m_reading || !m_weighed)
        return;
    applyReading(reading);
}

void WeightEntryController::readScale()
{
    if (m_closed || !m_weighed || m_reading)
        return;
    if (!m_scaleConnected) {
        tell(u"Scale not connected. Enter "_s + quantityName() + u" manually."_s,
             WeightEntryTone::warning);
        return;
    }
    m_tasks.start(readScaleOnce(), QStringLiteral("[WeightEntry]"));
}

QCoro::Task<> WeightEntryController::readScaleOnce()
{
    const TaskScope::Token open = m_tasks.token();
    const std::shared_ptr<ScaleService> scale = m_scale;
    m_reading = true;
    changed();
    std::optional<ScaleReading> reading;
    QString failure;
    try {
        reading = co_await scale->readWeight();
    } catch (const ScaleException &e) {
        failure = e.toString();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!open || m_closed)
        co_return;
    m_reading = false;
    if (reading) {
        if (!applyReading(*reading))
            changed();
    } else {
        changed();
        tell(u"Error reading scale: "_s + failure, WeightEntryTone::error);
    }
}

bool WeightEntryController::add()
{
    if (m_closed)
        return false;
    if (!canAdd()) {
        tell(u"Please enter a valid "_s + quantityName(), WeightEntryTone::error);
        return false;
    }
    const WeightEntryLine line{m_info.imageUrl, m_info.name, m_variant, m_unit, unitPrice(), net()};
    close();
    if (m_addLine)
        m_addLine(line);
    return true;
}

void WeightEntryController::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_readings = BroadcastListening();
    m_tasks.end();
}

WeightEntryKeyAction WeightEntryController::handleKey(int key)
{
    if (m_closed)
        return WeightEntryKeyAction::none;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        appendDigit(key - Qt::Key_0);
        return WeightEntryKeyAction::none;
    }
    switch (key) {
    case Qt::Key_Period:
        appendPoint();
        break;
    case Qt::Key_Backspace:
        backspace();
        break;
    case Qt::Key_Delete:
        clearEntry();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return add() ? WeightEntryKeyAction::added : WeightEntryKeyAction::none;
    case Qt::Key_Escape:
        close();
        return WeightEntryKeyAction::closed;
    case Qt::Key_T:
        setTare();
        break;
    case Qt::Key_S:
        readScale();
        break;
    default:
        break;
    }
    return WeightEntryKeyAction::none;
}

void WeightEntryController::changed()
{
    if (m_onChanged)
        m_onChanged();
}

void WeightEntryController::tell(const QString &text, WeightEntryTone tone)
{
    if (m_message && !m_closed)
        m_message(text, tone);
}

} // namespace kelvra
