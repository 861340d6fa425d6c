#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kelvra {

struct ProviderOptions {
    // Shown in diagnostics and error texts; a generated one when left empty.
    QString name = {};
    // Discard the entry once nothing listens to or watches it any more.
    bool autoDispose = false;
    // Lets a whole group be discarded at once (ProviderContainer::invalidateTagged).
    QStringList tags = {};
};

} // namespace kelvra
