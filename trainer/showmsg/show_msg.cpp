/*
 * Builds the advice dialog: a frame with a word-wrapped message label, a red notice, two link
 * labels and two buttons, placed from twip positions. A timer rejects the dialog 10 seconds after
 * construction. Link and button clicks pass an address through AddressToUrl to one process-wide
 * opener, which calls QDesktopServices unless SetUrlOpener has swapped it. The second button and
 * the timer both end the dialog, and ShowAdvice builds one on the stack, fills Label1 and runs it
 * modally.
 */
#include "trainer/showmsg/show_msg.h"

#include <QDesktopServices>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "trainer/showmsg/show_msg_links.h"

namespace trainer {
namespace {

constexpr int kCloseAfterMs = 10000;

// Layout positions are kept in twips, 15 to the pixel.
QRect Twips(int left, int top, int width, int height) {
    // Integer division drops the remainder, e.g. 8595 twips wide gives 573 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

ShowMsg::UrlOpener& Opener() {
    // Function-local static, so a replacement installed through SetUrlOpener is seen by every
    // dialog.
    static ShowMsg::UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

// Places a label at its position, widened when its text would not fit (fonts differ from
// system to system; a link cut in half is no link).
void Place(QLabel* label, const QRect& r, int maxRight) {
    QRect g = r;
    const QSize hint = label->sizeHint();
    // Widening stops at maxRight, so a label never runs past the frame's inner edge.
    if (hint.width() > g.width())
        g.setWidth(std::min(hint.width(), maxRight - g.left()));
    // Only single-line labels grow in height; a wrapping label's height hint depends on its width
    // and is left alone.
    if (!label->wordWrap() && hint.height() > g.height())
        g.setHeight(hint.height());
    label->setGeometry(g);
}

}  // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = font();
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSize(9);
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The click fires only when the left button is released over the label, so dragging off it
    // cancels.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

ShowMsg::ShowMsg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("运行错误处理"));
    setWindowIcon(QIcon());
    // ShowAdvice's dialog lives on the stack, so it must not be deleted on close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(8640 / 15, 4665 / 15);

    frame_ = new QFrame(this);
    frame_->setFrameShape(QFrame::StyledPanel);
    frame_->setGeometry(Twips(15, 60, 8595, 4560));
    // Eight pixels inside the frame's right edge, the limit Place widens to: 573 - 8 = 565.
    const int right = frame_->width() - 8;

    Label1 = new QLabel(QStringLiteral("Label1"), frame_);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(Twips(240, 270, 7710, 1665));  // text beyond the area is cut off

    Label4 = new QLabel(QStringLiteral("如果不能正常运行请下载并安装以下软件"), frame_);
    QPalette red = Label4->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label4->setPalette(red);
    Place(Label4, Twips(660, 2250, 3435, 270), right);

    Label2 = new LinkLabel(
        QStringLiteral("MsTTS_5.1  生成电脑发音的必要程序，适合Win98/Me/2000。6658K ,点此下载"), frame_);
    Place(Label2, Twips(660, 2610, 6285, 210), right);
    Label3 = new LinkLabel(
        QStringLiteral("MsTTS_5.1 xp  生成电脑发音的必要程序（XP）Windows XP专用。4137K ,点此下载"), frame_);
    Place(Label3, Twips(660, 2955, 6997, 465), right);

    Command1 = new QPushButton(QStringLiteral("访问软件介绍页面"), frame_);
    Command1->setGeometry(Twips(1275, 3900, 2085, 375));
    Command2 = new QPushButton(QStringLiteral("进入软件"), frame_);
    Command2->setGeometry(Twips(4380, 3900, 2085, 375));

    // Every click goes through Open, so an opener installed by SetUrlOpener sees all three
    // addresses.
    connect(Label2, &LinkLabel::clicked, this, [] { Open(QString::fromUtf8(kSpeechEngineLinkUrl)); });
    connect(Label3, &LinkLabel::clicked, this, [] { Open(QString::fromUtf8(kSpeechEngineLinkXpUrl)); });
    connect(Command1, &QPushButton::clicked, this, [] { Open(QString::fromUtf8(kSoftwarePageAddress)); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kCloseAfterMs);
    // Rejecting ends exec, so a modal showing returns after 10 seconds even when nothing is
    // clicked.
    connect(Timer1, &QTimer::timeout, this, &QDialog::reject);
    Timer1->start();
}

ShowMsg::UrlOpener ShowMsg::SetUrlOpener(UrlOpener opener) {
    UrlOpener before = Opener();
    // An empty opener puts the QDesktopServices default back instead of leaving nothing to call.
    Opener() = opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return before;
}

QUrl ShowMsg::AddressToUrl(const QString& address) {
    return QUrl::fromUserInput(address);
}

void ShowMsg::Open(const QString& address) {
    Opener()(AddressToUrl(address));
}

void ShowMsg::ShowAdvice(const QString& message, QWidget* parent) {
    ShowMsg box(parent);
    // Line breaks given as \r\n become single newlines before the label shows them.
    box.Label1->setText(QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.exec();
}

}  // namespace trainer
