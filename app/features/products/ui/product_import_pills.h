#pragma once
// The labels an import job shows in the imports list and on its page: its status and its mode,
// each an icon and a word on the tone of that state.

#include "data/models/product_import_model.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>

#include <utility>

class QLabel;

namespace kelvra {

struct ColorScheme;

// The background and the text colour of a status pill.
std::pair<QColor, QColor> statusColors(const ColorScheme &colors, ProductImportStatus status);

class ImportPill : public QFrame {
    Q_OBJECT
public:
    explicit ImportPill(QWidget *parent = nullptr);
    QString text() const;

protected:
    void setLook(int icon, const QString &text, const QColor &background, const QColor &foreground);

private:
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
};

class ImportStatusPill : public ImportPill {
    Q_OBJECT
public:
    explicit ImportStatusPill(QWidget *parent = nullptr);
    void setStatus(ProductImportStatus status);
};

class ImportModePill : public ImportPill {
    Q_OBJECT
public:
    explicit ImportModePill(QWidget *parent = nullptr);
    void setMode(ProductImportMode mode);
};

} // namespace kelvra
