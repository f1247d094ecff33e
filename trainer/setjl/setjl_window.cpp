/*
 * Builds the character settings dialog on the scrolling pane. Each character gets a boxed row with
 * its name, a voice-sex pair in its own frame and a test button, placed by LayOutRows and
 * converted from twips to pixels. A test click starts a one-second timer whose ticks drive the
 * model's repeats. Save writes every row's choice, and hiding the window ends the repeats.
 */
#include "trainer/setjl/setjl_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace setjl {
namespace {

QRect RectPx(const TwipRect& r, double top) {
    return QRect(pane::PaneWindow::Px(r.Left), pane::PaneWindow::Px(top), pane::PaneWindow::Px(r.Width),
                 pane::PaneWindow::Px(r.Height));
}

// The style gives a frame's caption a band of its own above the frame's lines, and the row is too
// low for that band and the choices below it. So the caption "发音" stands inside the frame, left
// of the two choices, and the three sit in the frame's inner area: no line of the frame runs
// through a control.
void LayOutSexFrame(QGroupBox* frame, QRadioButton* man, QRadioButton* woman) {
    auto* caption = new QLabel(QStringLiteral("发音"), frame);
    caption->setObjectName(QStringLiteral("FrameCaption"));
    // The style is applied before contentsRect is read.
    frame->ensurePolished();
    const QRect inner = frame->contentsRect();
    // All three controls share one height: that of the tallest, but never more than the inner
    // area. The next line centres them vertically.
    const int height =
        std::min(inner.height(), std::max({man->height(), woman->height(), caption->sizeHint().height()}));
    const int y = inner.top() + (inner.height() - height) / 2;
    // The caption's width stops 4 pixels short of the male choice's left edge, so the caption
    // never covers it.
    caption->setGeometry(inner.left() + 2, y,
                         std::min(caption->sizeHint().width(), man->x() - inner.left() - 4), height);
    // Each choice keeps its own left and width; only its top and height follow the shared centre
    // line.
    for (QRadioButton* b : {man, woman}) b->setGeometry(b->x(), y, b->width(), height);
}

QPushButton* Button(QWidget* parent, const char* caption, QRect geometry) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

SetJl::SetJl(SetJlHost& host, const trainer::CharacterSource& character, trainer::TrainerState& state,
             QWidget* parent)
    : pane::PaneWindow(45, 45, true, parent), state_(state), model_(host, character, state) {
    // The window's caption and heading as the trainer has always shown them.
    setWindowTitle(QStringLiteral("听写成绩"));
    auto* lblScore = new QLabel(QStringLiteral("考试成绩"), this);
    lblScore->move(Px(252), Px(108));
    lblScore->adjustSize();
    // The clock gives the model its millisecond times. The timer calls Tick every second, and Tick
    // decides whether to speak again.
    clock_.start();
    timer1_ = new QTimer(this);
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, [this] { model_.Tick(clock_.elapsed()); });

    auto* frame1 = new QFrame(this);
    frame1->setGeometry(Px(1716), Px(6672), Px(3708), Px(696));
    cmdSave_ = Button(frame1, "保存设置", QRect(Px(492), Px(204), Px(1224), Px(420)));
    cmdClose_ = Button(frame1, "退出设置", QRect(Px(1944), Px(204), Px(1224), Px(420)));
    connect(cmdSave_, &QPushButton::clicked, this, [this] {
        model_.Save(Choices());
        // Saving sets ContinueFlag to -1 and leaves the window open; only the close button sets it
        // to 0 and closes.
        ContinueFlag = -1;
    });
    connect(cmdClose_, &QPushButton::clicked, this, [this] {
        ContinueFlag = 0;
        close();
    });
    BuildRows();
}

SetJl::~SetJl() {
    // The ticks call into model_, so they stop here, before the window's members are destroyed.
    timer1_->stop();
}

void SetJl::BuildRows() {
    const auto& characters = state_.AgentCharacters;
    const SetJlLayout layout = LayOutRows(characters.size(), Pane().Content().Height);
    QFont nameFont;
    nameFont.setFamilies(
        {QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    nameFont.setPointSize(12);
    nameFont.setBold(true);
    // This is read once while the rows are built, so every test button keeps the state it had when
    // the window opened.
    const bool canTest = model_.CanTest();
    for (size_t i = 0; i < characters.size(); ++i) {
        const RowLayout& row = layout.Rows[i];
        auto* shape = new QFrame(Picture2());
        shape->setFrameShape(QFrame::Box);
        shape->setGeometry(RectPx(kShape, row.ShapeTop));
        shape_.push_back(shape);
        auto* name = new QLabel(QString::fromStdString(characters[i].Name), Picture2());
        name->setFont(nameFont);
        name->move(Px(kName.Left), Px(row.NameTop));
        name->adjustSize();
        lName_.push_back(name);
        auto* frame = new QGroupBox(Picture2());
        frame->setGeometry(RectPx(kFrameSex, row.FrameTop));
        frameSex_.push_back(frame);
        // The two choices sit in the row's own frame, so each row's pair is exclusive by itself.
        auto* man = new QRadioButton(QStringLiteral("男声"), frame);
        man->setGeometry(Px(kChkMan.Left), Px(kChkMan.Top), Px(kChkMan.Width), Px(kChkWoMan.Height));
        auto* woman = new QRadioButton(QStringLiteral("女声"), frame);
        woman->setGeometry(RectPx(kChkWoMan, kChkWoMan.Top));
        LayOutSexFrame(frame, man, woman);
        chkMan_.push_back(man);
        chkWoMan_.push_back(woman);
        auto* test = Button(Picture2(), "测试", RectPx(kCmdTest, row.TestTop));
        test->setEnabled(canTest);
        // The row index is captured by value and picks this row's male choice at click time.
        const int index = static_cast<int>(i);
        connect(test, &QPushButton::clicked, this, [this, index] {
            model_.Test(index, chkMan_[static_cast<size_t>(index)]->isChecked(), clock_.elapsed());
            // start() on a running timer restarts its one-second interval.
            if (model_.Repeating())
                timer1_->start();
        });
        cmdTest_.push_back(test);
    }
    // The choices are checked only after every row exists. A nonzero IsMale (the state uses -1)
    // checks the male choice; zero checks the female one.
    for (size_t i = 0; i < characters.size(); ++i) {
        chkMan_[i]->setChecked(characters[i].IsMale != 0);
        chkWoMan_[i]->setChecked(characters[i].IsMale == 0);
    }
    SetContentHeight(layout.ContentHeight);
    ContentFilled();
}

std::vector<bool> SetJl::Choices() const {
    std::vector<bool> male;
    // There is one entry per row, in row order, which is the form Save expects. Since each row's
    // pair is exclusive, the female choice is the opposite.
    for (const QRadioButton* b : chkMan_) male.push_back(b->isChecked());
    return male;
}

void SetJl::hideEvent(QHideEvent* event) {
    // Closing the window ends the repeating test speech.
    timer1_->stop();
    // The model's flag is cleared as well, so a tick already queued finds nothing to repeat.
    model_.StopRepeating();
    pane::PaneWindow::hideEvent(event);
}

void RunSetJl(SetJlHost& host, const trainer::CharacterSource& character, trainer::TrainerState& state,
              QWidget* boot) {
    // exec() returns once the window closes, and the window is destroyed on return.
    SetJl window(host, character, state, boot);
    window.exec();
}

}  // namespace setjl
