/*
 * Implements the dictation dialog as a view over model_: the model keeps the answers, the current
 * word and which letters are uncovered, while the dialog mirrors them into widgets. BuildControls
 * makes every widget and wires each button, check box and slider to a model call followed by
 * ShowWord or ShowLetters. A timer repeatedly asks the model to speak. Handing in stops the timer,
 * scores through the model and shows a modal result viewer, after which the dictation either goes
 * on with cleared answers or ends. Every way of leaving passes through reject, which shows the
 * main window again if the dialog was visible.
 */
#include "trainer/dictation/tx_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include "platform/character/character.h"
#include "platform/messages/messages.h"
#include "trainer/core/character_grid.h"
#include "trainer/results/show_test.h"
#include "trainer/settings/save_log.h"

namespace dictation {
namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QPushButton* Button(QWidget* parent, const char* caption, QRect geometry) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setGeometry(geometry);
    b->setAutoDefault(false);  // Enter in the answer box steps; it never presses a button
    return b;
}

// Starts with the range 0 to 0; ShowWord sets the real range for each word. A page step of 1 makes
// a click on the groove uncover one letter.
QSlider* Slider(QWidget* parent, QRect geometry) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setGeometry(geometry);
    s->setRange(0, 0);
    s->setPageStep(1);
    return s;
}

}  // namespace

// BuildControls must run first because the timer it creates is configured below. The timer starts,
// and the first word is drawn, only if the model opened with a word to dictate.
Tx::Tx(DictationHost& host, const trainer::CharacterSource& character, QWidget* parent)
    : QDialog(parent), host_(host), character_(character), model_(host, character) {
    BuildControls();
    // Opening: the reading engine falls silent while the dictation runs.
    host_.StopReadingTimer();
    // Replaces the 3000 ms default set in BuildControls.
    timerTx_->setInterval(TxInterval(trainer::ReadSaveLogInt("txsec")));
    opened_ = model_.Open();
    if (opened_) {
        timerTx_->start();
        ShowWord();
    }
}

Tx::~Tx() {
    // Stopped before the members go: the timer is a child and lives until the QObject base is
    // destroyed, which is after model_.
    timerTx_->stop();
}

void Tx::BuildControls() {
    setWindowTitle(QStringLiteral("单词听写"));
    setFixedSize(520, 340);
    timerTx_ = new QTimer(this);
    timerTx_->setInterval(3000);
    connect(timerTx_, &QTimer::timeout, this, [this] { model_.Speak(); });

    auto* label2 = new QLabel(QStringLiteral("听写"), this);
    QFont big = label2->font();
    big.setPointSize(16);
    big.setBold(true);
    label2->setFont(big);
    label2->setGeometry(16, 8, 80, 32);

    auto* frame2 = new QFrame(this);
    frame2->setFrameShape(QFrame::StyledPanel);
    frame2->setGeometry(16, 44, 488, 112);
    letterFrame_ = new QFrame(frame2);
    letterFrame_->setFrameShape(QFrame::Panel);
    letterFrame_->setFrameShadow(QFrame::Sunken);
    letterFrame_->setGeometry(8, 8, 472, 50);
    // mask0 is the lasting template label. ShowWord keeps it across words and copies its font and
    // position into the labels it adds.
    auto* mask0 = new QLabel(letterFrame_);
    QFont letters;
    letters.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    letters.setPointSize(20);
    letters.setBold(true);
    mask0->setFont(letters);
    mask0->move(8, 6);
    mask0->hide();
    lblMask_.push_back(mask0);
    lblGB_ = new QLabel(QStringLiteral("中文意思"), frame2);
    lblGB_->setGeometry(8, 66, 472, 40);
    lblGB_->setWordWrap(true);

    txtInput_ = new QLineEdit(this);
    txtInput_->setGeometry(16, 168, 312, 30);
    cmdPrev_ = Button(this, "上一个", QRect(340, 168, 78, 30));
    command1_ = Button(this, "下一个", QRect(426, 168, 78, 30));

    auto* frame1 = new QGroupBox(QStringLiteral("翻书"), this);
    frame1->setGeometry(16, 210, 312, 118);
    const char* captions[] = {"左翻", "右翻", "随机"};
    // Pointers to the slider members let the loop below fill each field.
    QSlider** sliders[] = {&leftRoll_, &rightRoll_, &rndRoll_};
    for (int k = 0; k < 3; ++k) {
        auto* caption = new QLabel(QString::fromUtf8(captions[k]), frame1);
        caption->setGeometry(10, 24 + 30 * k, 36, 22);
        *sliders[k] = Slider(frame1, QRect(50, 24 + 30 * k, 150, 22));
    }
    cmdLookAll_ = Button(frame1, "全部翻开", QRect(212, 52, 90, 30));

    chkGB_ = new QCheckBox(QStringLiteral("显示中文"), this);
    chkGB_->setGeometry(340, 214, 170, 24);
    chkGB_->setChecked(true);
    chkAll_ = new QCheckBox(QStringLiteral("听写所有单词(不过滤)"), this);
    chkAll_->setGeometry(340, 242, 176, 24);
    chkAll_->setChecked(true);
    okButton_ = Button(this, "交卷", QRect(340, 292, 78, 32));
    cancelButton_ = Button(this, "取消", QRect(426, 292, 78, 32));

    connect(command1_, &QPushButton::clicked, this, [this] {
        model_.Next(txtInput_->text().toStdString());
        ShowWord();
    });
    connect(cmdPrev_, &QPushButton::clicked, this, [this] {
        model_.Previous(txtInput_->text().toStdString());
        ShowWord();
    });
    // Enter stores the typed answer explicitly before stepping, which the Next button does not do
    // itself.
    connect(txtInput_, &QLineEdit::returnPressed, this, [this] {
        model_.SaveAnswer(txtInput_->text().toStdString());
        model_.Next(txtInput_->text().toStdString());
        ShowWord();
    });
    connect(chkGB_, &QCheckBox::toggled, this, [this](bool on) {
        model_.ChkGB = on;
        lblGB_->setVisible(on);
    });
    connect(chkAll_, &QCheckBox::toggled, this, [this](bool on) { model_.ChkAll = on; });
    // Each slider updates the model's uncovered letters and then reveals them. ShowWord blocks
    // these signals when it resets the sliders.
    connect(leftRoll_, &QSlider::valueChanged, this, [this](int v) {
        model_.LeftRoll(v);
        ShowLetters();
    });
    connect(rightRoll_, &QSlider::valueChanged, this, [this](int v) {
        model_.RightRoll(v);
        ShowLetters();
    });
    connect(rndRoll_, &QSlider::valueChanged, this, [this](int v) {
        model_.RndRoll(v);
        ShowLetters();
    });
    connect(cmdLookAll_, &QPushButton::clicked, this, [this] {
        model_.LookAll();
        ShowLetters();
    });
    connect(okButton_, &QPushButton::clicked, this, [this] { HandIn(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { End(); });
}

// Redraws the current word. For "pear" this keeps label 0 and adds three labels, setting each
// one's text and left edge at the previous right edge. Every label starts hidden.
void Tx::ShowWord() {
    // Every letter label but the first goes; the new word gets one hidden label per letter.
    while (lblMask_.size() > 1) {
        delete lblMask_.back();
        lblMask_.pop_back();
    }
    const auto& letters = model_.Letters();
    int left = lblMask_[0]->x();
    for (size_t k = 0; k < letters.size(); ++k) {
        QLabel* label = lblMask_[0];
        if (k > 0) {
            label = new QLabel(letterFrame_);
            label->setFont(lblMask_[0]->font());
            lblMask_.push_back(label);
        }
        label->setText(Q(letters[k]));
        label->adjustSize();
        label->move(left, lblMask_[0]->y());
        left += label->width();
        label->hide();
    }
    // With no letters the loop never touches label 0, so it is hidden here in case it still holds
    // the previous word.
    if (letters.empty())
        lblMask_[0]->hide();
    lblGB_->setText(Q(model_.Meaning()));
    lblGB_->setVisible(chkGB_->isChecked());
    const int n = model_.LetterCount();
    // setRange can clamp the value and emit valueChanged, so the signals are blocked to keep a new
    // word from calling the model.
    for (QSlider* s : {leftRoll_, rightRoll_, rndRoll_}) {
        const QSignalBlocker block(s);
        s->setRange(0, n);
    }
    {
        const QSignalBlocker a(leftRoll_), b(rightRoll_), c(rndRoll_);
        leftRoll_->setValue(0);
        // The right slider starts full (n) and the others empty, matching the covered letters.
        rightRoll_->setValue(n);
        rndRoll_->setValue(0);
    }
    // Shows the answer already stored for this word, so stepping back redisplays what was typed.
    txtInput_->setText(Q(model_.InputText()));
    txtInput_->setFocus();
}

void Tx::ShowLetters() {
    // Only shows labels and never hides them; labels are hidden again only when ShowWord redraws.
    // The loop stops at the shorter of the two lists.
    const auto& visible = model_.LetterVisible();
    for (size_t k = 0; k < visible.size() && k < lblMask_.size(); ++k) {
        if (visible[k])
            lblMask_[k]->show();
    }
    update();
}

void Tx::HandIn() {
    // Stops speaking before the viewer opens, and it stays off even if the dictation goes on.
    timerTx_->stop();
    // Passes the box's text so an answer typed but not stepped past is scored too.
    const Score score = model_.HandIn(txtInput_->text().toStdString());
    if (score.NothingToScore)
        messages::Messages().ShowPlain(kNothingToScore);
    auto viewer = std::make_unique<results::ShowTest>(this);
    viewer->OnFilter = [this] { SetFilter(); };
    // With nothing to score, the viewer's score caption is left at its default.
    if (!score.NothingToScore)
        viewer->SetScoreText(score.ScoreText);
    // The model places the result lines using the viewer's line heights and the height of its
    // pane.
    const ResultLayout layout = model_.LayoutResults(
        [&](const std::string& text) { return viewer->LineHeight(text); }, viewer->Pane().Content().Height);
    std::vector<results::ResultLine> lines;
    for (const PlacedLine& l : layout.Lines) lines.push_back({l.Index, l.Text, l.Correct, l.Top});
    viewer->PlaceLines(lines, layout.ContentHeight);
    if (BeforeShowTest)
        BeforeShowTest(*viewer);
    viewer->exec();
    // Read before the viewer is destroyed. A nonzero ContinueFlag keeps the dialog open with
    // cleared answers, and anything else ends it.
    const bool goOn = viewer->ContinueFlag != 0;
    viewer.reset();
    if (goOn) {
        model_.ResetAnswers();
    } else {
        End();
    }
}

void Tx::End() {
    timerTx_->stop();
    // close runs closeEvent, which reaches reject and so shows the main window.
    close();
}

void Tx::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus returns to the answer box on every show. The character is placed only on the first
    // show.
    txtInput_->setFocus();
    if (placed_)
        return;
    placed_ = true;
    // The character stands at the window's top-left corner on an 800 x 600 grid.
    if (auto* character = character_.CurrentCharacter(); character && screen()) {
        const QRect s = screen()->geometry();
        const QRect w = frameGeometry();
        // GridX and GridY map the frame's top-left corner from screen pixels onto the character's
        // grid.
        character->MoveTo(trainer::GridX(w.left(), s.width()), trainer::GridY(w.top(), s.height()));
    }
}

void Tx::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Gives focus back to the answer box whenever the window becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        txtInput_->setFocus();
}

void Tx::closeEvent(QCloseEvent* event) {
    timerTx_->stop();
    QDialog::closeEvent(event);  // goes through reject()
}

void Tx::reject() {
    // "取消", Escape, the close box and a hand-in that ends: unloaded, the main window shown.
    timerTx_->stop();
    // Captured before QDialog::reject hides the window. A reject on an already hidden dialog
    // therefore does not show the main window a second time.
    const bool wasVisible = isVisible();
    QDialog::reject();
    if (wasVisible)
        host_.ShowMainWindow();
}

void RunDictation(DictationHost& host, const trainer::CharacterSource& character, QWidget* boot) {
    Tx tx(host, character, boot);
    // When no word could be dictated, the learner is told, the main window comes back, and the
    // dialog is never shown.
    if (!tx.Opened()) {
        messages::Messages().ShowPlain(kEmptyUnit);
        host.ShowMainWindow();
        return;
    }
    tx.exec();
}

}  // namespace dictation
