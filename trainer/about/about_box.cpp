/*
 * Shows the about dialog, a large orange label that is soon replaced by a flame drawn from its own
 * letters. Shortly after construction, a single-shot timer renders the label onto black and feeds
 * its lit pixels to the FireModel. It then hides the label and starts the frame timer. Each frame
 * steps the model and writes its pixels into canvas_, and paintEvent only copies canvas_ to the
 * window. resizeEvent keeps canvas_ the size of the window, and any mouse press rejects the
 * dialog.
 */
#include "trainer/about/about_box.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace trainer {

const char* const kAboutText = "拾语灯塔 0.1 版\n岚溪工坊 出品\nwordtank.example.org";

namespace {

constexpr int kClientWidth = 424;
constexpr int kClientHeight = 213;
const QRect kLabelRect(24, 45, 345, 125);
constexpr int kCaptureDelayMs = 10;
// One flame frame per tick of the system's timer granularity; faster frames only make the
// flame race without looking any livelier.
constexpr int kFrameIntervalMs = 15;

QFont KaiTiFont() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN")});
    font.setPointSizeF(21.75);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

}  // namespace

AboutBox::AboutBox(vb::Random& random, QWidget* parent) : QDialog(parent), random_(random) {
    setWindowTitle(QString::fromUtf8(kAboutTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // paintEvent covers the whole window with canvas_, which is always window-sized, so Qt need
    // not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kClientWidth, kClientHeight);

    label1_ = new QLabel(QString::fromUtf8(kAboutText), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(kLabelRect);
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setFont(KaiTiFont());
    // With no label background, rendering onto black in Timer2_Timer leaves only the strokes
    // non-black.
    label1_->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label1_->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 128, 0));
    label1_->setPalette(pal);

    // The grid must be sized from the label's final geometry before Timer2_Timer calls Capture.
    fire_.Load(label1_->width(), label1_->height());

    timer2_.setInterval(kCaptureDelayMs);
    timer2_.setSingleShot(true);
    connect(&timer2_, &QTimer::timeout, this, &AboutBox::Timer2_Timer);
    timer1_.setInterval(kFrameIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, &AboutBox::Timer1_Timer);
    // The capture runs only after the event loop has turned, once the dialog is showing.
    timer2_.start();
}

void AboutBox::ShowModal(vb::Random& random, QWidget* owner) {
    AboutBox box(random, owner);
    box.exec();
}

void AboutBox::Timer2_Timer() {
    // The label is drawn on its own, on the window's black, instead of being read off the screen.
    QImage text(label1_->size(), QImage::Format_RGB32);
    text.fill(Qt::black);
    // DrawChildren without DrawWindowBackground keeps the black fill behind the text.
    label1_->render(&text, QPoint(), QRegion(), QWidget::DrawChildren);
    fire_.Capture(label1_->width(), label1_->height(),
                  [&text](int x, int y) { return (text.pixel(x, y) & 0xFFFFFFu) != 0; });
    label1_->hide();
    timer2_.stop();
    // The label is hidden so that it no longer covers the canvas, and frames start only after the
    // capture.
    timer1_.start();
}

void AboutBox::Timer1_Timer() {
    const QPoint origin = label1_->pos();
    QImage& canvas = canvas_;
    // Step gives label coordinates, so they are moved by the label's position. Rows above the
    // label come out negative and are clipped to the canvas here.
    fire_.Step([this] { return random_.Rnd(); }, label1_->height(),
               [&canvas, origin](int x, int y, FireColour c) {
                   const int px = origin.x() + x;
                   const int py = origin.y() + y;
                   if (px >= 0 && py >= 0 && px < canvas.width() && py < canvas.height())
                       canvas.setPixel(px, py, qRgb(c.R, c.G, c.B));
               });
    // Schedules paintEvent, which copies the updated canvas to the window.
    update();
}

void AboutBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // reject ends exec() in ShowModal, whether or not the fire has started.
    reject();
}

void AboutBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

void AboutBox::resizeEvent(QResizeEvent* event) {
    // canvas_ starts null, so the first resize creates it black. Later resizes copy the old image
    // to the top-left corner of a new black image.
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    if (!canvas_.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, canvas_);
    }
    canvas_ = canvas;
    QDialog::resizeEvent(event);
}

}  // namespace trainer
