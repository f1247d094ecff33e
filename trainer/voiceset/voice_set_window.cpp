/*
 * Builds the speech window's widgets, hands each learner action to the VoiceSetModel, and copies
 * the model's state back into the widgets. Learner input goes through Guarded, which drops signals
 * that Refresh itself causes and turns a thrown std::exception into a log line. Model notices
 * arrive through the host callbacks. Changed refreshes one aspect while the window is visible,
 * showEvent catches up on everything, and Unloaded closes the dialog. Text crosses between the two
 * sides with a line-break translation, because the model keeps CR LF and the widgets keep LF.
 */
#include "trainer/voiceset/voice_set_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "platform/speech/espeak_engine.h"
#include "trainer/showmsg/show_msg.h"
#include "trainer/voiceset/file_filter.h"

namespace trainer {
namespace {

// The model keeps text boxes' line breaks as CR LF; the widgets show LF.
QString ToView(const std::string& text) {
    // Each CR LF pair becomes one LF; a lone CR is left as it is.
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
std::string FromView(const QString& text) {
    // Each LF the widget holds becomes CR LF again, so the model sees its own line-break form.
    return QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}
// A character position of the model's text as a position in the widget's text.
int ViewPos(const QString& modelText, long pos) {
    // Counts the model characters before pos, skipping the CR of each CR LF pair because the
    // widget shows that pair as a single LF. For example, model "a\r\nb" with pos 3 counts 'a' and
    // '\n' but skips '\r', giving 2, which is where b sits in "a\nb". A pos past the end stops at
    // the text's size.
    int out = 0;
    for (int i = 0; i < modelText.size() && i < pos; ++i)
        if (!(modelText[i] == QLatin1Char('\r') && i + 1 < modelText.size() &&
              modelText[i + 1] == QLatin1Char('\n')))
            ++out;
    return out;
}

// The output list, which lists the devices again each time the learner opens it.
class OutputList : public QComboBox {
public:
    // Runs before the popup opens, so the list is refilled before the learner sees it.
    std::function<void()> opening;
    void showPopup() override {
        if (opening)
            opening();
        QComboBox::showPopup();
    }
};

}  // namespace

VoiceSetModel::EngineFactory EspeakEngines(audio::Mixer& mixer, speech::EspeakSessionHolder& speech) {
    // The factory captures mixer and speech by reference, so both must outlive every call; each
    // call makes a new engine.
    return [&mixer, &speech]() -> std::unique_ptr<speech::Engine> {
        return std::make_unique<speech::EspeakEngine>(mixer, speech);
    };
}

VoiceSetWindow::VoiceSetWindow(VoiceSetModel::EngineFactory factory, QWidget* parent) : QDialog(parent) {
    // The model is made before the widgets. Changed and Unloaded do nothing while the window is
    // hidden, so a notice from the model cannot reach a widget that is not built yet.
    VoiceSetHost& host = *this;
    model_ = std::make_unique<VoiceSetModel>(std::move(factory), host);
    setWindowTitle(QStringLiteral("钢翼先锋tts语音设置"));
    BuildControls();
    Connect();
}

VoiceSetWindow::~VoiceSetWindow() {
    // With refreshing_ set, both Changed and Guarded return at once, so nothing the model does
    // while it is destroyed touches the widgets.
    refreshing_ = true;  // the model's last words need no view
    model_.reset();
}

void VoiceSetWindow::BuildControls() {
    auto* menuBar = new QMenuBar(this);
    menuFile = menuBar->addMenu(QStringLiteral("文件"));
    menuFileOpenText = menuFile->addAction(QStringLiteral("Open Text File"));
    menuFileSpeakWave = menuFile->addAction(QStringLiteral("Speak Wave File"));
    menuFileSaveToWave = menuFile->addAction(QStringLiteral("Save To Wave File"));
    menuFile->addSeparator();
    menuFileExit = menuFile->addAction(QStringLiteral("退出"));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);

    auto* lists = new QGridLayout;
    VoiceCB = new QComboBox;
    auto* outputs = new OutputList;
    // Opening the output list makes the model list the devices again; Guarded sends a thrown error
    // to the log instead of out of the popup.
    outputs->opening = [this] { Guarded([&] { model_->RefreshAudioOutputs(); }); };
    AudioOutputCB = outputs;
    FormatCB = new QComboBox;
    lists->addWidget(new QLabel(QStringLiteral("发音角色")), 0, 0);
    lists->addWidget(VoiceCB, 0, 1, 1, 3);
    lists->addWidget(new QLabel(QStringLiteral("输出")), 1, 0);
    lists->addWidget(AudioOutputCB, 1, 1);
    lists->addWidget(new QLabel(QStringLiteral("格式")), 1, 2);
    lists->addWidget(FormatCB, 1, 3);
    FormatCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lists->setColumnStretch(1, 1);
    root->addLayout(lists);

    MainTxtBox = new QPlainTextEdit;
    MainTxtBox->setMinimumHeight(90);
    root->addWidget(MainTxtBox, 2);

    auto* buttons = new QHBoxLayout;
    SpeakBtn = new QPushButton(QStringLiteral("朗读"));
    StopBtn = new QPushButton(QStringLiteral("停止"));
    PauseBtn = new QPushButton(QStringLiteral("暂停"));
    SkipBtn = new QPushButton(QStringLiteral("跳过"));
    // The skip count starts at "0", the same text the model is given through SetSkipText.
    SkipTxtBox = new QLineEdit(QStringLiteral("0"));
    SkipTxtBox->setMaximumWidth(40);
    UpDownUp = new QToolButton;
    UpDownUp->setArrowType(Qt::UpArrow);
    UpDownDown = new QToolButton;
    UpDownDown->setArrowType(Qt::DownArrow);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    for (auto* b : {UpDownUp, UpDownDown}) {
        b->setFixedSize(18, 12);
        spin->addWidget(b);
    }
    ResetBtn = new QPushButton(QStringLiteral("重置"));
    for (auto* b : {SpeakBtn, StopBtn, PauseBtn, SkipBtn}) buttons->addWidget(b);
    buttons->addWidget(SkipTxtBox);
    buttons->addLayout(spin);
    buttons->addStretch();
    buttons->addWidget(ResetBtn);
    root->addLayout(buttons);

    auto* sliders = new QGridLayout;
    RateSldr = new QSlider(Qt::Horizontal);
    RateSldr->setRange(-10, 10);
    RateSldr->setToolTip(QStringLiteral("Changes voice playback rate"));
    VolumeSldr = new QSlider(Qt::Horizontal);
    VolumeSldr->setRange(0, 100);
    VolumeSldr->setToolTip(QStringLiteral("Changes voice playback volume"));
    sliders->addWidget(new QLabel(QStringLiteral("速度")), 0, 0);
    sliders->addWidget(RateSldr, 0, 1);
    sliders->addWidget(new QLabel(QStringLiteral("音量")), 0, 2);
    sliders->addWidget(VolumeSldr, 0, 3);
    root->addLayout(sliders);

    Frame1 = new QGroupBox(QStringLiteral("Speak Flags"));
    auto* flags = new QGridLayout(Frame1);
    chkSpFlagAync = new QCheckBox(QStringLiteral("FlagsAsync"));
    chkSpFlagPurgeBeforeSpeak = new QCheckBox(QStringLiteral("PurgeBeforeSpeak"));
    chkSpFlagIsFilename = new QCheckBox(QStringLiteral("IsFilename"));
    chkSpFlagIsXML = new QCheckBox(QStringLiteral("IsXML"));
    chkSpFlagPersistXML = new QCheckBox(QStringLiteral("PersistXML"));
    chkSpFlagNLPSpeakPunc = new QCheckBox(QStringLiteral("NLPSpeakPunc"));
    const QCheckBox* order[] = {chkSpFlagAync,  chkSpFlagPurgeBeforeSpeak, chkSpFlagIsFilename,
                                chkSpFlagIsXML, chkSpFlagPersistXML,       chkSpFlagNLPSpeakPunc};
    // Lays the six boxes out in two rows of three, with row i / 3 and column i % 3. For example, i
    // = 4 (PersistXML) lands in row 1, column 1.
    for (int i = 0; i < 6; ++i) flags->addWidget(const_cast<QCheckBox*>(order[i]), i / 3, i % 3);
    root->addWidget(Frame1);

    chkShowEvents = new QCheckBox(QStringLiteral("Show Events"));
    root->addWidget(chkShowEvents);
    DebugTxtBox = new QPlainTextEdit;
    DebugTxtBox->setReadOnly(true);
    DebugTxtBox->setMinimumHeight(120);
    root->addWidget(DebugTxtBox, 3);
    resize(560, 600);
}

template <typename F>
void VoiceSetWindow::Guarded(F&& f) {
    // While Refresh is writing the model's values into the widgets, the signals those setters fire
    // are not the learner's, so they are dropped. Without this, setting VoiceCB's index would run
    // SelectVoice again, and clearing a list would pass -1 to the model.
    if (refreshing_)
        return;
    try {
        f();
    } catch (const std::exception& e) {
        // An error from the model, such as SelectVoice's std::out_of_range, becomes a log line
        // "Error: " plus the message; exceptions not derived from std::exception pass on.
        model_->AddDebugInfo("Error: ", e.what());
    }
}

void VoiceSetWindow::Connect() {
    connect(VoiceCB, &QComboBox::currentIndexChanged, this,
            [this](int i) { Guarded([&] { model_->SelectVoice(i); }); });
    connect(AudioOutputCB, &QComboBox::currentIndexChanged, this,
            [this](int i) { Guarded([&] { model_->SelectAudioOutput(i); }); });
    connect(FormatCB, &QComboBox::currentIndexChanged, this,
            [this](int i) { Guarded([&] { model_->SelectFormat(i); }); });
    connect(RateSldr, &QSlider::valueChanged, this,
            [this](int v) { Guarded([&] { model_->SetRateSlider(v); }); });
    connect(VolumeSldr, &QSlider::valueChanged, this,
            [this](int v) { Guarded([&] { model_->SetVolumeSlider(v); }); });
    const std::pair<QCheckBox*, FlagBox> boxes[] = {{chkSpFlagAync, FlagBox::Async},
                                                    {chkSpFlagPurgeBeforeSpeak, FlagBox::PurgeBeforeSpeak},
                                                    {chkSpFlagIsFilename, FlagBox::IsFilename},
                                                    {chkSpFlagIsXML, FlagBox::IsXML},
                                                    {chkSpFlagPersistXML, FlagBox::PersistXML},
                                                    {chkSpFlagNLPSpeakPunc, FlagBox::NLPSpeakPunc}};
    for (const auto& [box, which] : boxes) {
        // Lambdas cannot capture structured bindings before C++20, so the enum value is copied
        // into w, which the lambda captures by value.
        const FlagBox w = which;
        connect(box, &QCheckBox::toggled, this,
                [this, w](bool on) { Guarded([&] { model_->SetFlag(w, on); }); });
    }
    connect(chkShowEvents, &QCheckBox::toggled, this,
            [this](bool on) { Guarded([&] { model_->SetShowEvents(on); }); });
    // The model follows the box while the learner types: the box keeps its own cursor.
    connect(MainTxtBox, &QPlainTextEdit::textChanged, this, [this] {
        // Done clears typing_ when the lambda ends, even if SetMainText throws, so later MainText
        // notices redraw the box again. While typing_ is set, Changed skips the MainText aspect
        // and leaves the learner's cursor where it is.
        Guarded([&] {
            struct Done {
                bool& typing;
                ~Done() { typing = false; }
            } done{typing_};
            typing_ = true;
            model_->SetMainText(FromView(MainTxtBox->toPlainText()));
        });
    });
    // textEdited fires only for the learner's edits, not for setText in Refresh, so refreshing the
    // skip box does not call the model back.
    connect(SkipTxtBox, &QLineEdit::textEdited, this,
            [this](const QString& t) { Guarded([&] { model_->SetSkipText(t.toStdString()); }); });
    connect(UpDownUp, &QToolButton::clicked, this, [this] { Guarded([&] { model_->SkipSpin(1); }); });
    connect(UpDownDown, &QToolButton::clicked, this, [this] { Guarded([&] { model_->SkipSpin(-1); }); });
    connect(SpeakBtn, &QPushButton::clicked, this, [this] { Guarded([&] { model_->SpeakBtn_Click(); }); });
    connect(StopBtn, &QPushButton::clicked, this, [this] { Guarded([&] { model_->StopBtn_Click(); }); });
    connect(PauseBtn, &QPushButton::clicked, this, [this] { Guarded([&] { model_->PauseBtn_Click(); }); });
    connect(SkipBtn, &QPushButton::clicked, this, [this] { Guarded([&] { model_->SkipBtn_Click(); }); });
    connect(ResetBtn, &QPushButton::clicked, this, [this] { Guarded([&] { model_->ResetBtn_Click(); }); });
    connect(menuFileOpenText, &QAction::triggered, this,
            [this] { Guarded([&] { model_->menuFileOpenText_Click(); }); });
    connect(menuFileSpeakWave, &QAction::triggered, this,
            [this] { Guarded([&] { model_->menuFileSpeakWave_Click(); }); });
    connect(menuFileSaveToWave, &QAction::triggered, this,
            [this] { Guarded([&] { model_->menuFileSaveToWave_Click(); }); });
    connect(menuFileExit, &QAction::triggered, this,
            [this] { Guarded([&] { model_->menuFileExit_Click(); }); });
}

void VoiceSetWindow::ShowModal() {
    // Loads first, so a model unloaded by an earlier close gets its voice again before the dialog
    // runs; exec blocks until the window closes.
    model_->EnsureLoaded();
    exec();
}

void VoiceSetWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Changed ignores notices while the window is hidden, so every aspect is redrawn when it
    // appears.
    RefreshAll();
}

void VoiceSetWindow::closeEvent(QCloseEvent* event) {
    model_->Unload();
    QDialog::closeEvent(event);
}

void VoiceSetWindow::reject() {
    // Escape reaches reject without a close event, so the voice is released here as well.
    model_->Unload();
    QDialog::reject();
}

void VoiceSetWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    QDialog::mouseDoubleClickEvent(event);
    // The base class handles the double-click first, then the model runs its handler inside
    // Guarded.
    Guarded([&] { model_->Form_DblClick(); });
}

// ---- host ----

void VoiceSetWindow::ShowAdvice(const std::string& message) {
    // While the window is loaded hidden, the advice box gets no parent instead of being attached
    // to an invisible window.
    ShowMsg::ShowAdvice(QString::fromStdString(message), isVisible() ? this : nullptr);
}

std::optional<std::string> VoiceSetWindow::AskOpenFile(const FileDialogRequest& r) {
    QStringList filters;
    for (const auto& f : ToQtFilters(r.filter)) filters << QString::fromStdString(f);
    // filterIndex counts from one. value() gives an empty string for an index out of range, such
    // as 0, and then no filter is preselected.
    QString selected = filters.value(r.filterIndex - 1);
    const QString name = QFileDialog::getOpenFileName(this, QString::fromStdString(r.title),
                                                      QString::fromStdString(r.initialDir),
                                                      filters.join(QStringLiteral(";;")), &selected);
    // An empty name means the learner cancelled the dialog.
    if (name.isEmpty())
        return std::nullopt;
    return name.toStdString();
}

std::optional<std::string> VoiceSetWindow::AskSaveFile(const FileDialogRequest& r) {
    QStringList filters;
    for (const auto& f : ToQtFilters(r.filter)) filters << QString::fromStdString(f);
    QFileDialog dialog(this, QString::fromStdString(r.title), QString::fromStdString(r.initialDir));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // As with opening a file, filterIndex counts from one and an index out of range selects no
    // filter.
    dialog.selectNameFilter(filters.value(r.filterIndex - 1));
    // The overwrite question then names the file that is written.
    dialog.setDefaultSuffix(QString::fromStdString(r.defaultExtension));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // value(0) gives an empty string when no file was chosen, which is treated like a cancel.
    const QString name = dialog.selectedFiles().value(0);
    if (name.isEmpty())
        return std::nullopt;
    return name.toStdString();
}

void VoiceSetWindow::ShowFileSaved() {
    QMessageBox::information(this, QStringLiteral("File Saved"),
                             QStringLiteral("WAV file successfully written!"), QMessageBox::Ok);
}

void VoiceSetWindow::Changed(VoiceSetAspect aspect) {
    if (refreshing_ || !isVisible())
        return;  // a hidden window catches up when it is shown
    if (typing_ && aspect == VoiceSetAspect::MainText)
        return;  // the box already shows what the model took from it
    // Only the named aspect is redrawn; showEvent covers anything missed while the window was
    // hidden.
    Refresh(aspect);
}

void VoiceSetWindow::Unloaded() {
    // Calls QDialog::done directly, not the reject override, so Unload is not run a second time;
    // this also ends the exec in ShowModal.
    if (isVisible())
        QDialog::done(QDialog::Rejected);
}

// ---- view ----

QCheckBox* VoiceSetWindow::Box(FlagBox box) const {
    switch (box) {
        case FlagBox::Async:
            return chkSpFlagAync;
        case FlagBox::PurgeBeforeSpeak:
            return chkSpFlagPurgeBeforeSpeak;
        case FlagBox::IsFilename:
            return chkSpFlagIsFilename;
        case FlagBox::IsXML:
            return chkSpFlagIsXML;
        case FlagBox::PersistXML:
            return chkSpFlagPersistXML;
        case FlagBox::NLPSpeakPunc:
            return chkSpFlagNLPSpeakPunc;
    }
    return nullptr;
}

void VoiceSetWindow::RefreshAll() {
    // Loaded is not in this list, because Refresh handles it by calling RefreshAll.
    for (auto a : {VoiceSetAspect::Lists, VoiceSetAspect::Buttons, VoiceSetAspect::Flags,
                   VoiceSetAspect::MainText, VoiceSetAspect::Log, VoiceSetAspect::Sliders})
        Refresh(a);
}

void VoiceSetWindow::Refresh(VoiceSetAspect aspect) {
    const VoiceSetModel& m = *model_;
    // Held for the whole switch, so the signals the setters fire end in Guarded's early return.
    refreshing_ = true;
    switch (aspect) {
        case VoiceSetAspect::Lists: {
            // The list is rebuilt only when its texts differ from the model's, and then the
            // model's index is set. An index of -1 leaves nothing chosen.
            auto fill = [](QComboBox* cb, const std::vector<std::string>& items, int index) {
                QStringList wanted;
                for (const auto& s : items) wanted << QString::fromStdString(s);
                QStringList have;
                for (int i = 0; i < cb->count(); ++i) have << cb->itemText(i);
                if (have != wanted) {
                    cb->clear();
                    cb->addItems(wanted);
                }
                cb->setCurrentIndex(index);
            };
            fill(VoiceCB, m.voiceItems(), m.voiceIndex());
            fill(AudioOutputCB, m.outputItems(), m.outputIndex());
            AudioOutputCB->setEnabled(m.outputEnabled());
            fill(FormatCB, m.formatItems(), m.formatIndex());
            // Each format entry carries its format code as item data, read from the model by
            // position.
            for (int i = 0; i < FormatCB->count(); ++i) FormatCB->setItemData(i, m.formatCodeAt(i));
            break;
        }
        case VoiceSetAspect::Buttons: {
            const auto& b = m.buttons();
            SpeakBtn->setEnabled(b.speak);
            StopBtn->setEnabled(b.stop);
            PauseBtn->setEnabled(b.pause);
            SkipBtn->setEnabled(b.skip);
            PauseBtn->setText(QString::fromStdString(b.pauseCaption));
            menuFileOpenText->setEnabled(b.menuOpenText);
            menuFileSpeakWave->setEnabled(b.menuSpeakWave);
            menuFileSaveToWave->setEnabled(b.menuSaveToWave);
            break;
        }
        case VoiceSetAspect::Flags:
            for (auto f : {FlagBox::Async, FlagBox::PurgeBeforeSpeak, FlagBox::IsFilename, FlagBox::IsXML,
                           FlagBox::PersistXML, FlagBox::NLPSpeakPunc})
                Box(f)->setChecked(m.flag(f));
            chkShowEvents->setChecked(m.showEvents());
            break;
        case VoiceSetAspect::MainText:
            RefreshMainText();
            break;
        case VoiceSetAspect::Log:
            RefreshLog();
            break;
        case VoiceSetAspect::Sliders:
            RateSldr->setValue(m.rateSlider());
            VolumeSldr->setValue(m.volumeSlider());
            // setText runs only when the text differs, so redrawing an unchanged value does not
            // move the learner's cursor in the skip box.
            if (SkipTxtBox->text().toStdString() != m.skipText())
                SkipTxtBox->setText(QString::fromStdString(m.skipText()));
            break;
        case VoiceSetAspect::Loaded:
            // refreshing_ is cleared before RefreshAll because each Refresh sets and clears it
            // itself; the return skips the final clear.
            refreshing_ = false;
            RefreshAll();
            return;
    }
    refreshing_ = false;
}

void VoiceSetWindow::RefreshMainText() {
    // modelText keeps CR LF so ViewPos can map the model's selection; shown is the LF form the
    // widget holds.
    const QString modelText = QString::fromStdString(model_->mainText());
    const QString shown = ToView(model_->mainText());
    // setPlainText resets the cursor and clears the undo history, so it runs only when the text
    // really differs.
    if (MainTxtBox->toPlainText() != shown)
        MainTxtBox->setPlainText(shown);
    const int start = ViewPos(modelText, model_->selStart());
    const int end = ViewPos(modelText, model_->selStart() + model_->selLength());
    QTextCursor c = MainTxtBox->textCursor();
    const int len = static_cast<int>(shown.size());
    // Both ends are clamped to the shown length. For example, with 5 characters shown, a start of
    // 7 becomes 5, at the end of the text.
    c.setPosition(std::min(start, len));
    // KeepAnchor turns the cursor into a selection from start to end, which shows the span the
    // model marks.
    c.setPosition(std::min(end, len), QTextCursor::KeepAnchor);
    MainTxtBox->setTextCursor(c);
}

void VoiceSetWindow::RefreshLog() {
    const std::string& log = model_->debugText();
    // When the shown log is a prefix of the model's log, only the new tail is appended. Otherwise,
    // as after the model cuts its first characters, the whole text is replaced. For example, shown
    // "A\r\n" and model "A\r\nB\r\n" appends just "B\n".
    if (log.size() >= shownLog_.size() && log.compare(0, shownLog_.size(), shownLog_) == 0) {
        // An unchanged log returns early, before the scroll below.
        if (log.size() == shownLog_.size())
            return;
        QTextCursor c(DebugTxtBox->document());
        c.movePosition(QTextCursor::End);
        c.insertText(ToView(log.substr(shownLog_.size())));
    } else {
        DebugTxtBox->setPlainText(ToView(log));
    }
    // shownLog_ keeps the model's CR LF form, so the next prefix test compares like with like.
    shownLog_ = log;
    // Scrolls to the bottom so the newest log line is in view.
    DebugTxtBox->verticalScrollBar()->setValue(DebugTxtBox->verticalScrollBar()->maximum());
}

std::unique_ptr<VoiceSetWindow> LoadVoiceSet(VoiceSetModel::EngineFactory factory, QWidget* parent) {
    auto window = std::make_unique<VoiceSetWindow>(std::move(factory), parent);
    // Load runs while the window is hidden. Its notices are ignored and any advice box gets no
    // parent; showEvent redraws everything later.
    window->model().Load();
    return window;
}

}  // namespace trainer
