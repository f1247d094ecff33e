/*
 * Adapts the WaveProgress calls to a modal QProgressDialog: Start sets the range and resets the
 * update timer, Next checks for cancel and refreshes label and value at most every kUpdateEveryMs,
 * and Finish resets and hides the dialog.
 */
#include "trainer/words/wave_progress_dialog.h"

namespace trainer {

WaveProgressDialog::WaveProgressDialog(QWidget* parent) : dialog_(parent) {
    dialog_.setWindowTitle(QStringLiteral("生成单词语音"));
    dialog_.setCancelButtonText(QStringLiteral("取消"));
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setMinimumDuration(kShowAfterMs);
    dialog_.setAutoClose(true);
    dialog_.setAutoReset(true);
    dialog_.setMinimumWidth(360);
}

void WaveProgressDialog::Start(int total) {
    total_ = total;
    dialog_.setRange(0, total);
    dialog_.setLabelText(QStringLiteral("正在生成单词语音文件 0/%1").arg(total));
    dialog_.setValue(0);
    // An invalid timer makes the first Next update at once.
    sinceUpdate_.invalidate();
}

bool WaveProgressDialog::Next(int done, const std::string& word) {
    if (dialog_.wasCanceled())
        return false;
    // Calls within kUpdateEveryMs skip the update but still see a cancel made earlier.
    if (sinceUpdate_.isValid() && sinceUpdate_.elapsed() < kUpdateEveryMs)
        return true;
    sinceUpdate_.start();
    dialog_.setLabelText(QStringLiteral("正在生成单词语音文件 %1/%2\n%3")
                             .arg(done + 1)
                             .arg(total_)
                             .arg(QString::fromStdString(word)));
    // Once the dialog shows, this runs the pending events, the cancel button's click among them.
    dialog_.setValue(std::min(done, total_));
    return !dialog_.wasCanceled();
}

void WaveProgressDialog::Finish() {
    dialog_.reset();
    dialog_.hide();
}

}  // namespace trainer
