#pragma once
// The sheet that has the backend compose a product photo from an inspiration photo and a photo
// of the product (each an image of the product, a file or a web address), with an optional
// background, shape and words. Whether it may, and its defaults, come from the store's image
// generation settings; the sheet closes as attached (the photo is on the product) or queued
// (it is being made in the background), or is cancelled.

#include "data/models/product_model.h"
#include "features/products/state/ai_compose_form.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class BottomSheet;
class ProgressRing;
class ProviderContainer;

// The texts that tell the two pictures' pickers apart.
struct ComposePhotoTexts {
    QString existingHint;
    QString uploadHint;
    QString urlHint;
    QString noImages;
    QString chooseButton;
    QString urlLabel;
    bool tertiaryBorder = false;
};

// One picture's three-way choice (existing, file, address), its hint and its picker.
class ComposePhotoPicker : public QWidget {
    Q_OBJECT
public:
    ComposePhotoPicker(AiComposePhoto &photo, const QList<ProductImage> &images,
                       ComposePhotoTexts texts, QWidget *parent = nullptr);

    QPushButton *sourceButton(ReferenceSource source) const;
    QLabel *hintLabel() const { return m_hint; }
    QLineEdit *addressField() const { return m_address; }
    // The existing images' tiles, in the product's order.
    const QList<QPushButton *> &imageTiles() const { return m_tiles; }
    QPushButton *chooseButton() const { return m_choose; }
    QLabel *fileLabel() const { return m_fileLabel; }

    void setSource(ReferenceSource source);
    void sync();

Q_SIGNALS:
    void changed();
    void pickRequested();

private:
    void syncTiles();
    void syncFile();

    AiComposePhoto &m_photo;
    QList<ProductImage> m_images;
    ComposePhotoTexts m_texts;
    QList<QPushButton *> m_sources;
    QLabel *m_hint = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QPushButton *> m_tiles;
    QWidget *m_filePage = nullptr;
    QPushButton *m_choose = nullptr;
    QWidget *m_fileRow = nullptr;
    QLabel *m_fileThumb = nullptr;
    QLabel *m_fileLabel = nullptr;
    QLabel *m_fileSize = nullptr;
    QLineEdit *m_address = nullptr;
};

class AiComposeSheet : public QWidget {
    Q_OBJECT
public:
    AiComposeSheet(ProviderContainer &container, const ProductModel &product,
                   QWidget *parent = nullptr);
    ~AiComposeSheet() override;

    const AiComposeForm &form() const { return m_form; }
    AiComposePane pane() const { return m_pane; }
    bool isComposing() const { return m_composing; }
    TaskScope &tasks() { return m_tasks; }

    QToolButton *closeButton() const { return m_close; }
    QLabel *paneTitle() const { return m_paneTitle; }
    QLabel *paneText() const { return m_paneText; }
    QPushButton *retryButton() const { return m_retry; }
    ComposePhotoPicker *referencePicker() const { return m_reference; }
    ComposePhotoPicker *productPicker() const { return m_product; }
    QToolButton *adjustmentsToggle() const { return m_adjustToggle; }
    QWidget *adjustments() const { return m_adjustBody; }
    QProgressBar *optionsLoading() const { return m_optionsLoading; }
    QLabel *optionsFailed() const { return m_optionsFailed; }
    QComboBox *backgroundBox() const { return m_background; }
    QComboBox *aspectRatioBox() const { return m_aspectRatio; }
    QPlainTextEdit *instructionsField() const { return m_instructions; }
    QFrame *errorBanner() const { return m_banner; }
    QLabel *bannerTitle() const { return m_bannerTitle; }
    QLabel *bannerMessage() const { return m_bannerMessage; }
    QLabel *bannerLines() const { return m_bannerLines; }
    QWidget *footer() const { return m_footer; }
    QLabel *footerHint() const { return m_footerHint; }
    QPushButton *generateButton() const { return m_generate; }

    QCoro::Task<> compose();
    QCoro::Task<> pickReference();
    QCoro::Task<> pickProductPhoto();

Q_SIGNALS:
    void finished(kelvra::AiComposeOutcome outcome);
    void closeRequested();

private:
    QWidget *buildComposeBody();
    QCoro::Task<> pick(bool reference);
    void syncPane();
    void syncOptions();
    void syncBanner();
    void syncFooter();

    ProviderContainer &m_container;
    AiComposeForm m_form;
    AiComposePane m_pane = AiComposePane::loading;
    bool m_composing = false;
    std::optional<AiComposeError> m_error;

    QToolButton *m_close = nullptr;
    QVBoxLayout *m_bodyColumn = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_statusPane = nullptr;
    QLabel *m_paneTitle = nullptr;
    QLabel *m_paneText = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_composeBody = nullptr;
    ComposePhotoPicker *m_reference = nullptr;
    ComposePhotoPicker *m_product = nullptr;
    QToolButton *m_adjustToggle = nullptr;
    QWidget *m_adjustBody = nullptr;
    QProgressBar *m_optionsLoading = nullptr;
    QLabel *m_optionsFailed = nullptr;
    QComboBox *m_background = nullptr;
    QComboBox *m_aspectRatio = nullptr;
    QPlainTextEdit *m_instructions = nullptr;
    QLabel *m_counter = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerTitle = nullptr;
    QLabel *m_bannerMessage = nullptr;
    QLabel *m_bannerLines = nullptr;
    QWidget *m_footer = nullptr;
    QLabel *m_footerHint = nullptr;
    QPushButton *m_generate = nullptr;
    ProgressRing *m_ring = nullptr;

    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

// Opens the sheet over `parent`'s window and gives the outcome it closed with, `cancelled`
// when it was closed without one. `opened` is told the sheet once it exists.
QCoro::Task<AiComposeOutcome> showAiComposeDialog(QWidget *parent, ProviderContainer &container,
                                                  ProductModel product,
                                                  std::function<void(BottomSheet *)> opened = {});

} // namespace kelvra
