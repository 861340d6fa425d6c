#pragma once
// The dialog that adds a variant to a saved product or edits one: title, options, price and
// cost with the store's costing notice, codes, opening stock, the pack drawing on a parent,
// and selling by unit or weight with tare. It writes nothing: Save closes with the form's
// result, which the variants section sends. The cost controls follow the store's inventory
// settings as they load.

#include "features/products/state/variant_editor_form.h"
#include "features/products/ui/variant_fields.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CachedProductImage;
class ProviderContainer;

// The 56 px image square: the picked bytes with a remove button, else the stored image, else
// an empty square with an add-photo mark. A tap in every state asks for a pick.
class VariantEditorImageSlot : public QWidget {
    Q_OBJECT
public:
    explicit VariantEditorImageSlot(QWidget *parent = nullptr);

    void show(const std::optional<QByteArray> &picked, const std::optional<QString> &storedUrl);
    QToolButton *discardButton() const { return m_discard; }
    bool showsPicked() const { return m_showsPicked; }

Q_SIGNALS:
    void tapped();
    void discardRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CachedProductImage *m_stored = nullptr;
    QToolButton *m_discard = nullptr;
    QPixmap m_picked;
    bool m_showsPicked = false;
};

class VariantEditorDialog : public QDialog {
    Q_OBJECT
public:
    VariantEditorDialog(ProviderContainer &container, std::optional<VariantModel> variant,
                        QList<ProductOption> options, QList<VariantModel> parentCandidates,
                        QWidget *parent = nullptr);
    ~VariantEditorDialog() override;

    VariantEditorForm &form() { return m_form; }
    // Set once Save passed its checks.
    const std::optional<VariantFormResult> &result() const { return m_result; }
    TaskScope &tasks() { return m_tasks; }

    QLineEdit *titleField() const { return m_title; }
    QLineEdit *priceField() const { return m_price; }
    QLineEdit *costField() const { return m_cost; }
    QLineEdit *packagingCostField() const { return m_packaging; }
    QComboBox *costModeField() const { return m_costMode; }
    QLineEdit *skuField() const { return m_sku; }
    QLineEdit *openingField() const { return m_opening; }
    InventoryPolicyDropdown *policyField() const { return m_policy; }
    const std::vector<QComboBox *> &optionPickers() const { return m_optionPickers; }
    QCheckBox *packSwitch() const { return m_pack; }
    QComboBox *parentField() const { return m_parent; }
    QLineEdit *packSizeField() const { return m_packSize; }
    QCheckBox *sellByUnitSwitch() const { return m_sellByUnit; }
    QLineEdit *pluField() const { return m_plu; }
    QLineEdit *unitPriceField() const { return m_unitPrice; }
    UnitDropdown *baseUnitField() const { return m_baseUnit; }
    UnitDropdown *sellingUnitField() const { return m_sellingUnit; }
    UnitDropdown *priceUnitField() const { return m_priceUnit; }
    QLineEdit *tareField() const { return m_tare; }
    UnitDropdown *tareUnitField() const { return m_tareUnit; }
    QWidget *tareRow() const { return m_tareRow; }
    QLabel *costingNotice() const { return m_costingNotice; }
    QWidget *derivedCostBox() const { return m_derivedBox; }
    QPushButton *costCorrectionsButton() const { return m_openCorrections; }
    // Whether the cost corrections page can be opened from here (its screen is built and the
    // owner can push it); the button also needs the right and the store's capability.
    void offerCostCorrections(bool offered);
    // Set when the dialog closed to open the cost corrections page.
    bool leftForCostCorrections() const { return m_leftForCostCorrections; }
    VariantEditorImageSlot *imageSlot() const { return m_image; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The message under a field, empty while it passes.
    QString errorOf(QWidget *field) const;

    // Save: the checks, the derived-cost refusal, then the result.
    void save();
    QCoro::Task<> pickImage();

private:
    void build();
    void sync();
    void syncCostingNotice();
    QLabel *errorLabelFor(QWidget *field);
    void showErrors(const VariantFormErrors &errors);
    void snack(const QString &text);
    bool derivedPackCosts() const;
    bool costCorrectionsReachable() const;

    ProviderContainer &m_container;
    VariantEditorForm m_form;
    std::optional<VariantFormResult> m_result;
    bool m_syncing = false;

    VariantEditorImageSlot *m_image = nullptr;
    QLineEdit *m_title = nullptr;
    std::vector<QComboBox *> m_optionPickers;
    QLineEdit *m_price = nullptr;
    QWidget *m_costBox = nullptr;
    QLineEdit *m_cost = nullptr;
    QCheckBox *m_taxable = nullptr;
    QProgressBar *m_costingBar = nullptr;
    QWidget *m_costingError = nullptr;
    QLabel *m_costingChip = nullptr;
    QLabel *m_costingNotice = nullptr;
    QWidget *m_derivedBox = nullptr;
    QPushButton *m_openCorrections = nullptr;
    bool m_correctionsOffered = false;
    bool m_leftForCostCorrections = false;
    QWidget *m_costModeBox = nullptr;
    QComboBox *m_costMode = nullptr;
    QWidget *m_packagingBox = nullptr;
    QLineEdit *m_packaging = nullptr;
    QLineEdit *m_sku = nullptr;
    QLineEdit *m_barcode = nullptr;
    QWidget *m_openingBox = nullptr;
    QLabel *m_openingLabel = nullptr;
    QLineEdit *m_opening = nullptr;
    InventoryPolicyDropdown *m_policy = nullptr;
    QWidget *m_packSection = nullptr;
    QWidget *m_packReadOnly = nullptr;
    QCheckBox *m_pack = nullptr;
    QWidget *m_packFields = nullptr;
    QComboBox *m_parent = nullptr;
    QLineEdit *m_packSize = nullptr;
    QCheckBox *m_sellByUnit = nullptr;
    QWidget *m_unitSection = nullptr;
    QLineEdit *m_plu = nullptr;
    QLineEdit *m_unitPrice = nullptr;
    QLabel *m_unitPriceHelp = nullptr;
    UnitDropdown *m_baseUnit = nullptr;
    UnitDropdown *m_sellingUnit = nullptr;
    UnitDropdown *m_priceUnit = nullptr;
    QWidget *m_tareRow = nullptr;
    QLineEdit *m_tare = nullptr;
    UnitDropdown *m_tareUnit = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QHash<QWidget *, QLabel *> m_errors;

    Subscription m_settingsWatch;
    Subscription m_permissionWatch;
    TaskScope m_tasks;
};

} // namespace kelvra
