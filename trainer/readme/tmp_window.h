#pragma once
// The readme window "钢翼先锋操作指南": the program folder's readme.txt in a scrolling, editable
// text box. One instance serves the whole run: the trainer shows it, and the battle borrows its
// two hidden labels' fonts and uses its picture as a scratch holder without ever showing it.
// Whoever touches the window while it is not loaded loads it first, and every load reads
// readme.txt afresh (edits in the box are never saved).
#include <QDialog>
#include <QFont>
#include <QPixmap>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace trainer {

class Tmp : public QDialog {
    Q_OBJECT
public:
    // The one instance (made on first use, released with the application).
    static Tmp& Default();
    // Releases the default instance (the application's clean-up; tests).
    static void ReleaseDefault();

    explicit Tmp(QWidget* parent = nullptr);

    // Runs the load step when the window is not loaded.
    void EnsureLoaded();
    bool Loaded() const { return loaded_; }

    // Shows the window centred on the owner, without blocking.
    void ShowModeless(QWidget* owner);
    // Shows the window centred on the owner and returns when it has been closed. A window already
    // open without blocking is brought to the front instead.
    void ShowModal(QWidget* owner);

    // What the battle borrows. Each loads the window when needed and leaves it hidden.
    QFont Label1Font();
    QFont Label2Font();
    QPixmap Picture();
    void SetPicture(const QPixmap& picture);

    QPlainTextEdit* txtDEsc() const { return txtDEsc_; }
    QPushButton* Command1() const { return command1_; }

public slots:
    void done(int result) override;

private:
    void LoadStep();
    void CentreOn(QWidget* owner);

    bool loaded_ = false;
    QPlainTextEdit* txtDEsc_;
    QPushButton* command1_;
    QLabel* label1_;
    QLabel* label2_;
    QPixmap picture_;
};

}  // namespace trainer
