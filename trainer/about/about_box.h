#pragma once
// The about box "拾语灯塔": the product's name, version and maker in one large label, which is set
// on fire 10 ms after the box opens. A click anywhere closes it. Made anew for each showing.
#include <QDialog>
#include <QImage>
#include <QTimer>

#include "platform/basic/vb.h"
#include "trainer/about/fire_model.h"

class QLabel;

namespace trainer {

inline constexpr const char* kAboutTitle = "拾语灯塔";
// The about text, burnt into the flame.
extern const char* const kAboutText;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // The flame flickers with random's draws.
    explicit AboutBox(vb::Random& random, QWidget* parent = nullptr);

    // Shows a new about box modally and releases it when it closes.
    static void ShowModal(vb::Random& random, QWidget* owner);

    QLabel* Label1() const { return label1_; }
    QTimer& Timer1() { return timer1_; }
    QTimer& Timer2() { return timer2_; }
    const FireModel& Fire() const { return fire_; }
    // What is painted in the window's client area.
    const QImage& Canvas() const { return canvas_; }

    // The timers' work: capture the text once, then one frame per tick.
    void Timer2_Timer();
    void Timer1_Timer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    vb::Random& random_;
    QLabel* label1_;
    QTimer timer1_;
    QTimer timer2_;
    FireModel fire_;
    QImage canvas_;
};

}  // namespace trainer
