#pragma once
// The photo composition sheet's state and checks, widget-free: the two pictures (an image of
// the product, a file, or a web address each), the optional background, shape and words, the
// request they make, how the backend's refusal reads, and whether the photo came at once or
// is being made in the background.

#include "data/api/endpoints/admin_settings_api.h"
#include "data/models/ai_image_settings.h"
#include "data/models/product_model.h"
#include "foundation/state/async_value.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <exception>
#include <optional>

namespace kelvra {

enum class AiComposeOutcome { attached, queued, cancelled };

enum class ReferenceSource { existing, upload, url };

inline constexpr int kAiComposeInstructionsLimit = 1000;

// A photo given by address: http or https, with a host and a path ("/etc/passwd", "file:",
// "javascript:" and a bare host are refused). Surrounding spaces are ignored.
bool isComposePhotoAddress(const QString &text);

struct AiComposeFile {
    QString name;
    QByteArray bytes;
};

// One of the two pictures; what is chosen under each source is kept when the source changes.
struct AiComposePhoto {
    ReferenceSource source = ReferenceSource::upload;
    std::optional<QString> imageId;
    std::optional<AiComposeFile> file;
    QString address;

    bool isReady() const;
};

class AiComposeForm {
public:
    explicit AiComposeForm(const ProductModel &product);

    const QString &productId() const { return m_productId; }
    const QList<ProductImage> &images() const { return m_images; }

    AiComposePhoto reference;
    AiComposePhoto product;
    QString instructions;
    // Only what the user picked in the drop-downs is sent.
    std::optional<QString> background;
    std::optional<QString> aspectRatio;

    bool isReady() const { return reference.isReady() && product.isReady(); }
    // The footer's line: what is still missing, empty when both pictures are there.
    QString missingHint() const;
    // Throws std::runtime_error with the sentence shown when a chosen image has no id.
    AiComposeFromReference request() const;

private:
    QString m_productId;
    QList<ProductImage> m_images;
};

// What the sheet's body shows for the state of the store's image generation settings.
enum class AiComposePane { loading, failed, unavailable, turnedOff, paused, compose };
AiComposePane aiComposePaneOf(const AsyncValue<AiImageSettings> &settings);
// Composition is offered where the settings have loaded and say it is available and on.
bool aiComposeOffered(const AsyncValue<AiImageSettings> &settings);

// The option a drop-down shows: the user's choice, else the settings' default, else (when that
// is not offered) the first option; none without options.
std::optional<QString> aiComposeShownOption(const QList<AiImageOption> &options,
                                            const std::optional<QString> &choice,
                                            const QString &fallback);

// Queued only when the answer's "data" holds "async" as the JSON literal true.
AiComposeOutcome aiComposeOutcomeOf(const Json &body);

struct AiComposeError {
    std::optional<int> status;
    QString message;
    // In the answer's order: a field and its messages.
    QList<QPair<QString, QStringList>> fieldErrors;

    // A refused request reads its status and answer; anything else its own text.
    static AiComposeError from(std::exception_ptr failure);
    QString title() const;
    // "• field: a, b", one per field.
    QStringList fieldLines() const;
    // 403 and 429: whether the store may still compose is read again.
    bool rereadsSettings() const { return status == 403 || status == 429; }
};

} // namespace kelvra
