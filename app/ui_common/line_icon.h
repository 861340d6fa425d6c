#pragma once
// The application's icons, painted in code in any colour and size, so no icon font or image
// set is needed. Drawn on a 24-unit grid with round 2-unit strokes. Icons of navigation
// destinations also have a filled form for the selected state; the others look the same in
// both forms.

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

class QPainter;
class QRectF;

namespace kelvra {

enum class LineIcon {
    // Notifications and lists
    bell,       // outlined bell
    bellActive, // bell with ringing strokes
    inbox,
    error,   // exclamation mark in a circle
    doneAll, // double check mark
    check,
    checkCircle,
    refresh,
    plus,
    minus, // one level stroke
    close, // cross
    // Sign-in, staff and account
    till, // the glyph of the sign-in pages' mark: a till printing a receipt
    speedometer,
    cloudSync,
    rocket,
    signIn,
    logout,
    envelope,
    mailCheck,
    message, // square speech bubble
    chat,    // round speech bubble
    telephone,
    mobile,
    lock,
    lockOpen,
    key,
    eye,
    eyeOff,
    shield,
    verifiedShield, // shield with a check mark
    adminShield,    // shield with a person
    person,
    badge,
    swap, // two opposed arrows
    punchClock,
    dialpad,
    backspace, // key with a cross
    arrowBack,
    chevronLeft,
    dropDown,
    moreHorizontal,
    moreVertical,
    download,
    palette,
    systemMode, // half-filled circle
    lightMode,  // sun
    darkMode,   // crescent
    // Store kinds
    storefront,
    restaurant,
    tools,
    pharmacy,
    cart,
    // Back office
    pointOfSale,
    monitor, // a screen on a stand
    dashboard,
    longReceipt,
    productBox,
    people,
    warehouse,
    insights, // bar chart
    campaign,
    requestQuote,
    wallet,
    payments,
    settings,
    collections,
    trendingUp,
    premium,
    offer,
    giftCard,
    shoppingBag,
    assignment,
    dateRange,
    // Orders
    globe, // an order from the online store
    // Devices
    barcodeScanner, // bars between scan-window corners
    search,         // magnifying glass
    save,           // floppy disk
    // Till sessions
    calculator,
    history, // clock with a turning-back arrow
    play,    // triangle pointing right
    stop,    // square
    arrowUpward,
    arrowDownward,
    note,     // sheet with lines
    warning,  // exclamation mark in a triangle
    schedule, // clock face
    // Connectivity
    cloudDone, // cloud with a check mark
    cloudOff,  // crossed-out cloud
    sync,      // two circling arrows
    // Checkout: fulfilment, addresses, payment proofs
    localShipping, // delivery truck
    edit,          // pencil
    place,         // map pin
    addLocation,   // map pin with a plus
    photoLibrary,  // stacked photos
    uploadFile,    // sheet with an upward arrow
    cloudUpload,   // cloud with an upward arrow
    creditCard,
    bank, // columns under a roof
    personAdd,
    send, // paper plane
    // Cart lines and the cart panel
    bin,   // waste bin with a lid
    flask, // laboratory flask: a stock batch
    scale, // weighing scale
    pause, // two upright bars
    chevronRight,
    info, // "i" in a circle
    // Receipts
    print, // a printer with a sheet coming out
    // Loyalty movements
    addCircle, // plus in a circle
    hourglass,
    undo, // arrow turning back to the left
    tune, // three sliders
    star,
    // Restaurant
    restaurantTable, // a table top on two legs
    kitchen,         // a cooking pot with a lid
    blocked,         // a circle struck through
    roomService,     // a service bell on its base
    unfoldMore,      // chevrons up and down
    offlinePin,      // a check mark over a bar in a circle: kept for offline use
    volumeUp,        // a speaker with two sound waves
    volumeOff,       // a speaker with a cross
    lightbulb,       // a bulb over its screw base: a recommendation
    // Capture phones
    iphone,  // a phone with a notch at its top
    devices, // a tablet with a phone beside it: another device
    bolt,    // a lightning bolt: something done by itself
};

enum class LineIconForm { outlined, filled };

void paintLineIcon(QPainter &painter, const QRectF &target, LineIcon icon, const QColor &color,
                   LineIconForm form = LineIconForm::outlined);
QPixmap lineIconPixmap(LineIcon icon, const QColor &color, int size = 24,
                       qreal devicePixelRatio = 1.0, LineIconForm form = LineIconForm::outlined);
// Normal and disabled looks; the disabled one in `disabled` (a muted colour) when given.
QIcon lineIcon(LineIcon icon, const QColor &color, const QColor &disabled = QColor(),
               LineIconForm form = LineIconForm::outlined);

} // namespace kelvra
