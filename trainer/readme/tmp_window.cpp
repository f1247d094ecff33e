/*
 * Builds the readme dialog and hands out one shared instance of it. Default() creates the instance
 * on first use and registers ReleaseDefault as a post routine, so the instance is deleted during
 * application shutdown. Loading is lazy: each public entry point that shows the window or lends
 * its fonts or picture calls EnsureLoaded, which reads the readme file into the text box when the
 * loaded flag is clear. done() clears that flag, so the next use after a close reads the file
 * again and any edits made in the box are lost.
 */
#include "trainer/readme/tmp_window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "trainer/readme/readme_text.h"

namespace trainer {
namespace {

// A function-local static, so the pointer starts as null and Default and ReleaseDefault share the
// same slot.
Tmp*& DefaultSlot() {
    static Tmp* tmp = nullptr;
    return tmp;
}

// Client area of the window in pixels.
constexpr int kWidth = 631;
constexpr int kHeight = 483;

}  // namespace

Tmp& Tmp::Default() {
    Tmp*& slot = DefaultSlot();
    // Only the first call creates the instance. After ReleaseDefault clears the slot, the next
    // call builds a fresh one.
    if (!slot) {
        slot = new Tmp;
        // Top-level widgets must go before the application object does.
        qAddPostRoutine(&Tmp::ReleaseDefault);
    }
    return *slot;
}

void Tmp::ReleaseDefault() {
    Tmp*& slot = DefaultSlot();
    delete slot;
    // Clearing the slot makes a second release harmless, since deleting null does nothing, and
    // lets Default build a new instance.
    slot = nullptr;
}

Tmp::Tmp(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(kReadmeTitle));
    setSizeGripEnabled(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(pal);

    // This placeholder text is replaced by LoadStep before ShowModeless or ShowModal shows the
    // window.
    txtDEsc_ = new QPlainTextEdit(QStringLiteral("Text1"), this);
    txtDEsc_->setObjectName(QStringLiteral("txtDEsc"));
    txtDEsc_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDEsc_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    command1_ = new QPushButton(QStringLiteral("关闭"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setMinimumWidth(81);
    // Both labels are kept out of the layout and hidden. They exist only so Label1Font and
    // Label2Font have fonts to lend.
    label1_ = new QLabel(QStringLiteral("关闭"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->hide();
    label2_ = new QLabel(QStringLiteral("Label2"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(108);
    buttons->addWidget(command1_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 8, 15, 12);
    layout->setSpacing(10);
    // Stretch factor 1 gives the text box all spare height when the size grip resizes the dialog.
    layout->addWidget(txtDEsc_, 1);
    layout->addLayout(buttons);
    resize(kWidth, kHeight);

    // The button rejects, and reject ends in done(), which clears the loaded flag.
    connect(command1_, &QPushButton::clicked, this, &QDialog::reject);
}

void Tmp::LoadStep() {
    // The text is read from the file on every load and given breaks in long runs before it reaches
    // the box.
    txtDEsc_->setPlainText(QString::fromStdString(WithBreaksInLongRuns(ReadReadmeText(ReadmePath()))));
    loaded_ = true;
}

void Tmp::EnsureLoaded() {
    if (!loaded_)
        LoadStep();
}

// The button, the close box and accept or reject all end here, so dropping the flag forces a fresh
// read on the next use.
void Tmp::done(int result) {
    loaded_ = false;
    QDialog::done(result);
}

// Nothing happens for a missing or hidden owner, and the window stays where it was. Otherwise the
// top-left is the owner's centre minus half this size: owner centre (800, 500) with a 631×483
// window gives (485, 259) before clamping.
void Tmp::CentreOn(QWidget* owner) {
    if (!owner || !owner->isVisible())
        return;
    QPoint topLeft = owner->frameGeometry().center() - QPoint(width() / 2, height() / 2);
    // Never with the title bar off the screen.
    if (QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        // std::max keeps the upper bound at least the lower one, as clamp requires. A window
        // larger than the screen is then pinned to the left or top edge.
        topLeft.setX(std::clamp(topLeft.x(), room.left(), std::max(room.left(), room.right() - width())));
        topLeft.setY(std::clamp(topLeft.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(topLeft);
}

void Tmp::ShowModeless(QWidget* owner) {
    EnsureLoaded();
    // Only a hidden window is re-centred, so an open one keeps the place it was moved to.
    if (!isVisible())
        CentreOn(owner);
    // Modality is cleared so show() does not block input to the other windows.
    setModal(false);
    show();
    raise();
    activateWindow();
}

void Tmp::ShowModal(QWidget* owner) {
    // A window already open modelessly cannot enter exec, so it is only raised.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    EnsureLoaded();
    CentreOn(owner);
    // Blocks until the dialog closes. Closing goes through done(), so the next showing reloads.
    exec();
}

// The fonts and picture do not depend on the text, but each accessor still loads first, keeping
// the rule that any touch of an unloaded window reads the readme.
QFont Tmp::Label1Font() {
    EnsureLoaded();
    return label1_->font();
}

QFont Tmp::Label2Font() {
    EnsureLoaded();
    return label2_->font();
}

QPixmap Tmp::Picture() {
    EnsureLoaded();
    return picture_;
}

void Tmp::SetPicture(const QPixmap& picture) {
    EnsureLoaded();
    picture_ = picture;
}

}  // namespace trainer
