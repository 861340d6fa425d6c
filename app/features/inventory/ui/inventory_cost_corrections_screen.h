#pragma once
// Correcting the cost of one or more variants: the user lists them with new manual or derived
// pack costs, previews the effect on the current stock valuation and applies exactly that
// preview with a reason. The backend computes every figure; this page gathers and checks the
// input and shows what came back.

#include "features/inventory/state/cost_corrections_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class Router;

// One variant being corrected, with its own cost fields.
class CorrectionDraftCard final : public QFrame {
    Q_OBJECT
public:
    CorrectionDraftCard(CostCorrectionDraftSeed seed, bool derivedAllowed, QWidget *parent);

    const CostCorrectionDraftSeed &seed() const { return m_seed; }
    bool isDerived() const { return m_derived; }
    CostCorrectionDraftInput input() const;
    QComboBox *modeField() const { return m_mode; }
    QLineEdit *manualCostField() const { return m_manual; }
    QLineEdit *packagingCostField() const { return m_packaging; }
    QToolButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    void changed();
    void removeRequested();

private:
    void sync();

    CostCorrectionDraftSeed m_seed;
    bool m_derived = false;
    QComboBox *m_mode = nullptr;
    QWidget *m_manualBox = nullptr;
    QWidget *m_packagingBox = nullptr;
    QLineEdit *m_manual = nullptr;
    QLineEdit *m_packaging = nullptr;
    QToolButton *m_remove = nullptr;
};

class InventoryCostCorrectionsScreen : public QWidget {
    Q_OBJECT
public:
    InventoryCostCorrectionsScreen(ProviderContainer &container, Router *router,
                                   QWidget *parent = nullptr);
    ~InventoryCostCorrectionsScreen() override;

    // The gating text on show, empty while the editor shows.
    QString gateText() const;
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *addVariantButton() const { return m_addVariant; }
    QPushButton *previewButton() const { return m_preview; }
    QPushButton *applyButton() const { return m_apply; }
    QPlainTextEdit *reasonField() const { return m_reason; }
    QLabel *errorLabel() const { return m_error; }
    // The preview card, null without a preview.
    QWidget *previewCard() const { return m_previewCard; }
    const QList<CorrectionDraftCard *> &drafts() const { return m_drafts; }

    // The flows behind the buttons, awaitable for tests.
    QCoro::Task<> addVariant();
    QCoro::Task<> preview();
    QCoro::Task<> apply();
    // Expiry is read on each redraw; no timer redraws.
    void redraw() { sync(); }

private:
    void addDraft(CostCorrectionDraftSeed seed);
    void removeDraft(CorrectionDraftCard *card);
    void draftsChanged();
    void drawDrafts();
    void drawPreview();
    void sync();
    bool derivedAllowed() const;
    bool isExpired() const;
    QString currency() const;
    void snack(const QString &text);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QList<CorrectionDraftCard *> m_drafts;
    std::optional<CostCorrectionPreview> m_shownPreview;

    QStackedWidget *m_stack = nullptr;
    QLabel *m_gate = nullptr;
    QPushButton *m_retry = nullptr;
    QLabel *m_heading = nullptr;
    QPushButton *m_addVariant = nullptr;
    QWidget *m_empty = nullptr;
    QVBoxLayout *m_draftColumn = nullptr;
    QPlainTextEdit *m_reason = nullptr;
    QLabel *m_reasonCounter = nullptr;
    QLabel *m_error = nullptr;
    QVBoxLayout *m_previewColumn = nullptr;
    QWidget *m_previewCard = nullptr;
    QPushButton *m_preview = nullptr;
    QWidget *m_previewRing = nullptr;
    QPushButton *m_apply = nullptr;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

} // namespace kelvra
