/*
 * Builds the dictation result dialog on the scroll pane and fills it. The constructor places the
 * score label, a hidden template word label inside the pane content, and a frame holding three
 * buttons, with positions given in twips and converted through Px. LineHeight measures a line with
 * the template's font so tops can be worked out before PlaceLines. PlaceLines sizes the content,
 * gives every non-zero index its own label and then calls ContentFilled so the bars take their
 * range. The continue and end buttons set ContinueFlag and end the modal showing, while the filter
 * button only calls OnFilter.
 */
#include "trainer/results/show_test.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace results {
namespace {

QFont LineFont() {
    QFont font;
    // Families are tried in order, so a system without the first font falls back to the next.
    font.setFamilies(
        {QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

QPushButton* MakeButton(QWidget* parent, const char* caption, int l, int t, int w, int h) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    // Twips become pixels by dividing by 15 and rounding: the continue button's 492, 204, 1224,
    // 420 become 33, 14, 82, 28.
    b->setGeometry(pane::PaneWindow::Px(l), pane::PaneWindow::Px(t), pane::PaneWindow::Px(w),
                   pane::PaneWindow::Px(h));
    return b;
}

}  // namespace

ShowTest::ShowTest(QWidget* parent) : pane::PaneWindow(60, 120, false, parent) {
    setWindowTitle(QStringLiteral("听写成绩"));
    lblScore_ = new QLabel(QStringLiteral("考试成绩"), this);
    lblScore_->setObjectName("lblScore");
    lblScore_->move(Px(252), Px(108));
    lblScore_->adjustSize();

    // The template is parented to the content widget, so it scrolls with it. It is entry 0 and
    // stays hidden unless a line with Index 0 is placed.
    auto* template0 = new QLabel(QStringLiteral("Label1"), Picture2());
    template0->setObjectName("LblWord0");
    template0->setFont(LineFont());
    template0->setGeometry(Px(96), Px(60), Px(792), Px(240));
    template0->hide();
    lblWord_.push_back(template0);

    frame1_ = new QFrame(this);
    // The button frame sits below the pane frame, which ends at 6360 twips, so it does not scroll.
    frame1_->setGeometry(Px(1356), Px(6672), Px(5172), Px(696));
    cmdContinue_ = MakeButton(frame1_, "继续听写", 492, 204, 1224, 420);
    cmdClose_ = MakeButton(frame1_, "结束听写", 1908, 204, 1224, 420);
    cmdFilter_ = MakeButton(frame1_, "过滤通过的单词", 3396, 192, 1548, 432);
    connect(cmdContinue_, &QPushButton::clicked, this, [this] {
        // -1 means continue and 0 means end. accept and reject both end exec for the opener to
        // read the flag.
        ContinueFlag = -1;
        accept();
    });
    connect(cmdClose_, &QPushButton::clicked, this, [this] {
        ContinueFlag = 0;
        reject();
    });
    connect(cmdFilter_, &QPushButton::clicked, this, [this] {
        // OnFilter may be empty, and the dialog stays open either way.
        if (OnFilter)
            OnFilter();
    });
}

void ShowTest::SetScoreText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // Normalised so the label gets one line break per line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lblScore_->setText(shown);
    lblScore_->adjustSize();
}

double ShowTest::LineHeight(const std::string& text) const {
    // Measured the way the placed label will size itself to its text.
    QLabel probe;
    probe.setFont(lblWord_[0]->font());
    probe.setText(QString::fromStdString(text));
    return Twips(probe.sizeHint().height());
}

void ShowTest::PlaceLines(const std::vector<ResultLine>& lines, double contentHeight) {
    // The content is sized first so labels at large tops fall inside it.
    SetContentHeight(contentHeight);
    for (const ResultLine& line : lines) {
        // Index 0 reuses the template. Any other index makes a new label and appends it, so a
        // repeated index or a second call adds further labels rather than reusing them.
        QLabel* label = lblWord_[0];
        if (line.Index != 0) {
            label = new QLabel(Picture2());
            label->setObjectName(QStringLiteral("LblWord%1").arg(line.Index));
            label->setFont(lblWord_[0]->font());
            lblWord_.push_back(label);
        }
        QPalette pal = label->palette();
        // Black for a right answer, red for a wrong one.
        pal.setColor(QPalette::WindowText, line.Correct ? QColor(0, 0, 0) : QColor(255, 0, 0));
        label->setPalette(pal);
        label->setText(QString::fromStdString(line.Text));
        label->adjustSize();
        // Every line sits at the content's left edge. A Top of 50 twips lands at pixel 3.
        label->move(0, Px(line.Top));
        label->show();
    }
    // Called after all labels exist, so the bar range reflects the final content height.
    ContentFilled();
}

}  // namespace results
