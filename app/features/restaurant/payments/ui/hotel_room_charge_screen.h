#pragma once
// The "Room Charges" page of the management hub: a hotel guest found by room number and last
// name, then restaurant orders posted to that guest's room one at a time. The rules are the
// room charge controller's; the page shows its state and hands it the typed fields.

#include <QtWidgets/QWidget>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class HotelRoomChargeController;
class ProgressRing;
class ProviderContainer;

class HotelRoomChargeScreen : public QWidget {
    Q_OBJECT
public:
    explicit HotelRoomChargeScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~HotelRoomChargeScreen() override;

    HotelRoomChargeController &controller() { return *m_controller; }
    QLineEdit *roomField() const { return m_room; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QLineEdit *orderField() const { return m_order; }
    QPushButton *lookupButton() const { return m_lookup; }
    QPushButton *postButton() const { return m_post; }
    QFrame *errorCard() const { return m_errorCard; }
    QLabel *errorText() const { return m_errorText; }
    QFrame *uncertainCard() const { return m_uncertainCard; }
    QFrame *confirmationCard() const { return m_confirmationCard; }
    QLabel *confirmationText() const { return m_confirmationText; }
    QFrame *guestCard() const { return m_guestCard; }
    QLabel *guestName() const { return m_guestName; }
    QLabel *guestRoom() const { return m_guestRoom; }
    QLabel *guestCheckOut() const { return m_guestCheckOut; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    // Wrapped card texts take the height their width needs: the scroll area asks for none.
    void fitWrappedTexts();

    std::unique_ptr<HotelRoomChargeController> m_controller;
    QFrame *m_errorCard = nullptr;
    QLabel *m_errorText = nullptr;
    QFrame *m_uncertainCard = nullptr;
    QLabel *m_uncertainText = nullptr;
    QFrame *m_confirmationCard = nullptr;
    QLabel *m_confirmationText = nullptr;
    QLineEdit *m_room = nullptr;
    QLineEdit *m_lastName = nullptr;
    QPushButton *m_lookup = nullptr;
    ProgressRing *m_lookupRing = nullptr;
    QFrame *m_guestCard = nullptr;
    QLabel *m_guestName = nullptr;
    QLabel *m_guestRoom = nullptr;
    QLabel *m_guestCheckOut = nullptr;
    QLineEdit *m_order = nullptr;
    QPushButton *m_post = nullptr;
    ProgressRing *m_postRing = nullptr;
};

} // namespace kelvra
