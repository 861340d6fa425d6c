#pragma once
// Picks a catalogue product (or one of its variants) for a quotation line: a search on every
// keystroke, the results as rows, a product of several variants as a row that opens to them.
//
//   ProductPickerDialog(container, parent)     searches nothing until the text changes
//   showProductPickerDialog(parent, container) opens it window-modal: the pick, or none when
//                                              dismissed

#include "features/quotations/state/quotation_editor_form.h"
#include "features/quotations/state/quotation_product_search.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

// One tappable row of the picker: a product, a variant, or the head of a product that opens
// to its variants.
class ProductPickerRow : public QFrame {
    Q_OBJECT
public:
    explicit ProductPickerRow(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    // A head's variant rows, shown while it is open; null on other rows.
    QWidget *variantsBox() const { return m_variants; }
    bool isExpanded() const;
    // As a tap.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class ProductPickerDialog;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_variants = nullptr;
};

class ProductPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProductPickerDialog(ProviderContainer &container, QWidget *parent = nullptr);
    ~ProductPickerDialog() override;

    const std::optional<ProductPickResult> &result() const { return m_result; }
    const QuotationProductSearch &search() const { return m_search; }

    QLineEdit *searchField() const { return m_field; }
    QLabel *emptyLabel() const { return m_empty; }
    QWidget *progressView() const { return m_progress; }
    // The rows of the results, in their order (a head's variant rows are in its box).
    const QList<ProductPickerRow *> &rows() const { return m_rows; }

    // As a tap on a row: closes with the pick.
    void select(const ProductModel &product, const VariantModel &variant);

private:
    void showResults();
    ProductPickerRow *makeRow(QWidget *parent, const ProductModel &product,
                              const std::optional<QString> &imageUrl, int thumbSize,
                              const QString &title, const QString &subtitle,
                              const QString &imageLabel);

    QuotationProductSearch m_search;
    std::optional<ProductPickResult> m_result;
    QLineEdit *m_field = nullptr;
    QStackedWidget *m_area = nullptr;
    QWidget *m_progress = nullptr;
    QLabel *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<ProductPickerRow *> m_rows;
};

QCoro::Task<std::optional<ProductPickResult>> showProductPickerDialog(QWidget *parent,
                                                                      ProviderContainer &container);

} // namespace kelvra
