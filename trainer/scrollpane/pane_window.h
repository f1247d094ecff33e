#pragma once
// The public face shared by the dictation result viewer and the character settings window:
// `ContinueFlag`, `p` and `fs`, over a scrolling, zoomable pane. Derived windows place their rows
// inside Picture2() (twip positions through Px()) and grow the content before showing.
#include <QDialog>
#include <cstdint>

#include "trainer/scrollpane/scroll_pane_model.h"

class QScrollBar;

namespace pane {

class PaneWindow : public QDialog {
    Q_OBJECT
public:
    // -1 true, 0 false; read by the opener after the modal showing has ended.
    int16_t ContinueFlag = 0;

    void p();
    void fs(double bl1);

    ScrollPaneModel& Pane() { return model_; }
    QWidget* Picture1() const { return frame_; }
    QWidget* Picture2() const { return content_; }
    QScrollBar* VScroll1() const { return vbar_; }
    QScrollBar* HScroll1() const { return hbar_; }

    // Twips to pixels.
    static int Px(double twips);
    static double Twips(double pixels);

protected:
    // contentCorner: the content's starting corner inside the frame (twips).
    PaneWindow(double contentLeft, double contentTop, bool dragScroll, QWidget* parent);

    // The content grew while the window filled it.
    void SetContentHeight(double twips);
    // Call when the content is filled, before showing.
    void ContentFilled();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Sync();
    void BarMoved();

    ScrollPaneModel model_;
    bool dragScroll_;
    bool dragging_ = false;
    bool syncing_ = false;
    QWidget* frame_;
    QWidget* content_;
    QScrollBar* vbar_;
    QScrollBar* hbar_;
};

// Platform key code of a Qt key event (arrows, keypad plus and minus), 0 for any other key.
int PaneKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace pane
