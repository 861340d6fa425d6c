#pragma once
// Whether the store may have the backend compose product photos, with its defaults, and the
// choices of background and shape the backend accepts.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

struct AiImageSettings {
    // False only for the record of a backend that does not offer image generation at all.
    bool available = true;
    bool enabled = false;
    QString background = QStringLiteral("white");
    QString aspectRatio = QStringLiteral("1:1");
    bool canGenerate = false;

    // "enabled" and "can_generate" count only as the JSON literal true. "background",
    // "aspect_ratio" and "style" must be a text, null or absent, else RecordFormatException.
    static AiImageSettings fromJson(const Json &json);
    static AiImageSettings unavailable();

    bool operator==(const AiImageSettings &) const = default;
};

struct AiImageOption {
    // Shown by its name, sent by its id; a number reads as its decimal text.
    QString id;
    QString name;

    static AiImageOption fromJson(const Json &json);
    bool operator==(const AiImageOption &) const = default;
};

struct AiImageOptions {
    QList<AiImageOption> styles;
    QList<AiImageOption> enhancementStyles;
    QList<AiImageOption> backgrounds;
    QList<AiImageOption> aspectRatios;

    // A list that is not a list reads empty; elements that are not objects are skipped.
    static AiImageOptions fromJson(const Json &json);
    bool operator==(const AiImageOptions &) const = default;

private:
    static QList<AiImageOption> parseList(const Json &value);
};

// An answer's "data" when it is an object, else the answer itself.
const Json &aiImageAnswerRecord(const Json &body);

} // namespace kelvra
