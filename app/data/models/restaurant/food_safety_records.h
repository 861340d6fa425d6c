#pragma once
// The food-safety logs as the screen shows them: a temperature reading, a HACCP checklist and
// a tracked batch. Members are read in their text forms, a null member counting as absent; the
// server decides which readings are out of range and which batches expire soon.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct FoodSafetyTemperature {
    // "equipment_name", else "equipment_id", else "—".
    QString title;
    // "equipment_id" in its text form; none when absent.
    std::optional<QString> equipmentId;
    // "temperature" as sent; empty when absent.
    QString temperature;
    // "unit"; "F" when absent.
    QString unit;
    // "flagged" or "out_of_range" is the boolean true (the text "true" does not count).
    bool outOfRange = false;
    // "created_at", cut to its first 16 characters.
    QString takenAt;
    // "created_at" as sent.
    QString createdAt;

    // "38°F".
    QString reading() const;
    // When it was taken, in local time as every page tells a moment; the cut text when
    // "created_at" is no moment.
    QString takenAtText() const;
    static FoodSafetyTemperature fromJson(const Json &reading);
    bool operator==(const FoodSafetyTemperature &) const = default;
};

struct FoodSafetyChecklist {
    // "name", else "Checklist".
    QString title;
    // The present, non-empty "type" and "frequency", joined by " · ".
    QString subtitle;

    static FoodSafetyChecklist fromJson(const Json &checklist);
    bool operator==(const FoodSafetyChecklist &) const = default;
};

struct FoodSafetyBatch {
    // Empty when absent.
    QString id;
    // "product_name", else "name", else "—".
    QString name;
    // "lot_number", else "batch_number".
    std::optional<QString> lot;
    // "expires_at", else "expiration_date", cut to its first 10 characters.
    std::optional<QString> expiry;
    // "status" is "quarantined", or "quarantined" is the boolean true.
    bool quarantined = false;

    // "Lot L-1 · Exp 2025-06-30 · QUARANTINED", the parts present.
    QString subtitle() const;
    static FoodSafetyBatch fromJson(const Json &batch);
    bool operator==(const FoodSafetyBatch &) const = default;
};

// The object elements of `answer`'s "data", else of its `fallback` member, in order; anything
// that is no list gives none.
QList<Json> foodSafetyRows(const Json &answer, const char *fallback);

} // namespace kelvra
