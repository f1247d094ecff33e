#pragma once
// `ShowMsg`: the small advice window shown when no speech engine can be set up. The caller puts
// the message into `Label1` and shows it modally; it closes itself 10 seconds after it is made.
#include <QDialog>
#include <QLabel>

#include <functional>

class QPushButton;
class QTimer;
class QFrame;
class QUrl;

namespace trainer {

// A label that acts as a link: blue, underlined, a hand pointer, and a click signal.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class ShowMsg : public QDialog {
    Q_OBJECT
public:
    explicit ShowMsg(QWidget* parent = nullptr);

    // Opens addresses (QDesktopServices by default); tests install their own. Returns the
    // opener in use before.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static UrlOpener SetUrlOpener(UrlOpener opener);
    // The address a click hands to the opener, made whole (a missing scheme becomes http).
    static QUrl AddressToUrl(const QString& address);

    // Shows a new advice window with the message, modally, and returns when it has closed.
    static void ShowAdvice(const QString& message, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    LinkLabel* Label2 = nullptr;
    LinkLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QTimer* Timer1 = nullptr;

private:
    static void Open(const QString& address);
    QFrame* frame_ = nullptr;
};

}  // namespace trainer
