#pragma once
// The dictation result viewer "听写成绩": the score text, one line per tested word in the scroll
// pane (black when right, red when wrong), and three buttons. The dictation fills it, shows it
// modally and reads ContinueFlag afterwards.
#include <functional>
#include <string>
#include <vector>

#include "trainer/scrollpane/pane_window.h"

class QLabel;
class QPushButton;
class QFrame;

namespace results {

struct ResultLine {
    int Index = 0;  // index of the answer (0 is the template label)
    std::string Text;
    bool Correct = false;
    double Top = 0;  // twips inside the content
};

class ShowTest : public pane::PaneWindow {
    Q_OBJECT
public:
    explicit ShowTest(QWidget* parent = nullptr);

    // "过滤通过的单词": the dictation's SetFilter.
    std::function<void()> OnFilter;

    void SetScoreText(const std::string& text);
    // Height in twips of a result line as the template label draws it.
    double LineHeight(const std::string& text) const;
    // Places the lines (each label sized to its text, left 0) and grows the content.
    void PlaceLines(const std::vector<ResultLine>& lines, double contentHeight);

    QLabel* lblScore() const { return lblScore_; }
    const std::vector<QLabel*>& LblWord() const { return lblWord_; }
    QPushButton* CmdContinute() const { return cmdContinue_; }
    QPushButton* CmdClose() const { return cmdClose_; }
    QPushButton* CmdFilter() const { return cmdFilter_; }

private:
    QLabel* lblScore_;
    std::vector<QLabel*> lblWord_;
    QFrame* frame1_;
    QPushButton* cmdContinue_;
    QPushButton* cmdClose_;
    QPushButton* cmdFilter_;
};

}  // namespace results
