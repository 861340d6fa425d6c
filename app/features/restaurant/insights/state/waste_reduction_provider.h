#pragma once
// The selected restaurant's waste reduction: the figures, the analyses and the recommendations
// as the server sent them (JSON objects), and a recommendation's steps. The holder belongs to
// one restaurant: it is made again, empty, whenever another restaurant is selected, and an
// answer that arrives for a replaced holder or another restaurant is dropped. A step reloads
// on success; the new status always comes from that reload.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;
class WasteReductionApi;

struct WasteReductionState {
    QList<Json> analyses;
    QList<Json> recommendations;
    Json stats = Json::object();
    bool isLoading = false;
    bool isSaving = false;
    // A load has succeeded for this restaurant.
    bool hasLoaded = false;
    std::optional<QString> error;

    struct Changes {
        std::optional<QList<Json>> analyses;
        std::optional<QList<Json>> recommendations;
        std::optional<Json> stats;
        std::optional<bool> isLoading;
        std::optional<bool> isSaving;
        std::optional<bool> hasLoaded;
        std::optional<QString> error;
        // Wins over `error`.
        bool clearError = false;
    };
    WasteReductionState copyWith(const Changes &changes) const;
    bool operator==(const WasteReductionState &) const = default;
};

enum class WasteStep { accept, reject, start, implement };

// What a recommendation's card shows; see wasteRecommendationOf.
struct WasteRecommendationView {
    QString id;
    QString title;
    QString description;
    QString priority;
    QString status;
    std::optional<QString> impact;
    // "high" and "critical" show in the error colour.
    bool urgent = false;
    QList<WasteStep> steps;
    // "implemented": the chip in place of any step.
    bool implemented = false;
};
WasteRecommendationView wasteRecommendationOf(const Json &recommendation);
// The steps a status offers, in order: pending (or "suggested") accept and reject, accepted
// start, in progress (or "started") implement; any other status none.
QList<WasteStep> wasteStepsFor(const QString &status);

// An analysis tile: "<from> → <to>", and "<findings> findings" when there are findings.
struct WasteAnalysisView {
    QString title;
    std::optional<QString> subtitle;
};
WasteAnalysisView wasteAnalysisOf(const Json &analysis);

// The figures bar: "Waste" and "Saved" in the restaurant's currency ("MVR 120"; the default
// currency when none), "Reduction" as "<value>%"; a figure the server left out reads 0.
struct WasteFigure {
    QString value;
    QString label;
};
std::array<WasteFigure, 3> wasteFigures(const Json &stats, const std::optional<QString> &currency);

class WasteReductionNotifier final : public Notifier<WasteReductionState> {
public:
    // `container` outlives the holder; `restaurantId` is the one it was made for.
    WasteReductionNotifier(ProviderContainer &container, std::optional<QString> restaurantId);

    // Never throws.
    QCoro::Task<> load();
    // True when the step succeeded and its reload was for the same restaurant.
    QCoro::Task<bool> accept(QString id);
    QCoro::Task<bool> start(QString id);
    QCoro::Task<bool> reject(QString id);
    QCoro::Task<bool> implement(QString id);
    void clearError();

private:
    using Step = std::function<QCoro::Task<Json>(WasteReductionApi &, QString restaurantId)>;
    QCoro::Task<bool> mutate(Step step);
    std::optional<QString> selectedRestaurant() const;
    bool stillFor(const std::optional<QString> &restaurant) const;

    ProviderContainer &m_container;
    std::optional<QString> m_restaurantId;
};

extern const NotifierProvider<WasteReductionNotifier> wasteReductionProvider;

} // namespace kelvra
