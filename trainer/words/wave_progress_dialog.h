#pragma once
// The progress of making a unit's wave files as a modal QProgressDialog: it shows itself when the
// work looks to take more than half a second, tells the count and the word being made, and its
// cancel button stops the making after the file under way. While it shows, the application's
// events run between the files, so the windows repaint and nothing piles up.
#include <QElapsedTimer>
#include <QProgressDialog>

#include "trainer/words/wave_progress.h"

namespace trainer {

class WaveProgressDialog : public WaveProgress {
public:
    static constexpr int kShowAfterMs = 500;
    // The dialog is brought up to date at most this often: files come faster than it repaints.
    static constexpr int kUpdateEveryMs = 50;

    explicit WaveProgressDialog(QWidget* parent = nullptr);

    void Start(int total) override;
    bool Next(int done, const std::string& word) override;
    void Finish() override;

    QProgressDialog& Dialog() { return dialog_; }

private:
    QProgressDialog dialog_;
    int total_ = 0;
    QElapsedTimer sinceUpdate_;
};

}  // namespace trainer
