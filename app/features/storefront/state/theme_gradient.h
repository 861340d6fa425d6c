#pragma once
// A section's colour gradient as the gradient editor holds it: read leniently once from the
// stored value, changed stop by stop, and written back whole ("type", whole "angle", "stops").
// Stops keep the order the user sees, whatever their positions.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

struct ThemeGradient {
    QString type;
    double angle = 90;
    QList<Json> stops;

    // "type" (else "linear"), "angle" as a real number (else 90), the map entries of "stops"
    // (else, or when none, the green-to-sky pair).
    static ThemeGradient fromValue(const Json &value);
    static Json defaultStop(const char *colour, int position);

    // The three members only: nothing else of the value read is carried over.
    Json toValue() const;

    // A stop's members as its rows show them: "#000000", 0 and 100 when missing or unreadable.
    static QString stopColour(const Json &stop);
    static double stopPosition(const Json &stop);
    static double stopOpacity(const Json &stop);

    void setStopColour(qsizetype index, const QString &colour);
    void setStopPosition(qsizetype index, double position);
    // Writes "transparency" beside it; a stop whose opacity was never moved has none.
    void setStopOpacity(qsizetype index, double opacity);
    void removeStop(qsizetype index);
    // White at the end.
    void addStop();
    bool stopsRemovable() const { return stops.size() > 2; }
};

// Halves away from zero, as every slider label and stored whole number is made.
int themeWholeNumber(double value);

} // namespace kelvra
