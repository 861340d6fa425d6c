#pragma once
// The sheet that adjusts or sets one variant's stock at one location with a reason. Its
// figures count from the level's on hand; the write goes under one request id per
// submission, sent again by its retry, and every button waits while it runs.

#include "features/products/state/variant_stock_form.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ProgressRing;
class ProviderContainer;

struct AdjustStockTarget {
    QString productId;
    QString variantId;
    QString displayTitle;
    QString sku;
    QString locationId;
    QString locationName;
    double available = 0;
    double onHand = 0;
};

class AdjustStockSheet : public QWidget {
    Q_OBJECT
public:
    AdjustStockSheet(ProviderContainer &container, AdjustStockTarget target,
                     QWidget *parent = nullptr);
    ~AdjustStockSheet() override;

    StockAdjustForm &form() { return m_form; }
    TaskScope &tasks() { return m_tasks; }
    QLabel *contextLine() const { return m_context; }
    QPushButton *adjustSegment() const { return m_adjustMode; }
    QPushButton *setSegment() const { return m_setMode; }
    QPushButton *minusButton() const { return m_minus; }
    QPushButton *plusButton() const { return m_plus; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLabel *quantityLabel() const { return m_quantityLabel; }
    QComboBox *reasonField() const { return m_reason; }
    QLabel *previewLine() const { return m_preview; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool isBusy() const { return m_busy; }

    QCoro::Task<> submit();

Q_SIGNALS:
    // The write went through: the text to show once the sheet has closed.
    void done(const QString &message);
    void cancelled();
    void failed(const QString &message);

private:
    void sync();
    void setMode(StockMutationMode mode);

    ProviderContainer &m_container;
    AdjustStockTarget m_target;
    StockAdjustForm m_form;
    bool m_busy = false;
    QLabel *m_context = nullptr;
    QPushButton *m_adjustMode = nullptr;
    QPushButton *m_setMode = nullptr;
    QPushButton *m_minus = nullptr;
    QPushButton *m_plus = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLabel *m_quantityLabel = nullptr;
    QComboBox *m_reason = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_submit = nullptr;
    ProgressRing *m_ring = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
