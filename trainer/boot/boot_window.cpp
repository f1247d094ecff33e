/*
 * The Qt face of BootController: it builds the window's lists, boxes and buttons, mirrors the
 * controller's state into them, and forwards clicks, key presses and closing to the controller,
 * each call wrapped in Guarded. Data flows both ways: widget signals call the controller, and the
 * controller's OnRowsChanged and OnSelectionChanged callbacks call back into FillList and
 * ShowSelection. The syncing_ flag is raised while the view writes into its widgets, so the
 * signals those writes fire are not sent back to the controller. An event filter installed on the
 * whole application handles Escape, Enter in the resolution list, right-button presses on the
 * lists and clicks on Label2.
 */
#include "trainer/boot/boot_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/messages/messages.h"
#include "trainer/core/guarded.h"

namespace trainer {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A list that allows at most one selected row, named so it can be looked up by object name.
QListWidget* MakeList(const char* name, int minWidth) {
    auto* list = new QListWidget;
    list->setObjectName(QString::fromUtf8(name));
    list->setMinimumWidth(minWidth);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// A press, release, double click or drag of the right mouse button alone.
bool IsRightButtonEvent(const QEvent* event) {
    // Press, release and double click test the button that caused the event. A move tests the set
    // of buttons held, which must be exactly the right button, so a drag with both buttons pressed
    // passes through.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
        case QEvent::MouseMove:
            return static_cast<const QMouseEvent*>(event)->buttons() == Qt::RightButton;
        default:
            return false;
    }
}

QLabel* Caption(const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// The callbacks are set only after BuildControls, because FillList and ShowSelection use the
// widgets it creates.
Boot::Boot(BootController& controller, QWidget* parent) : QWidget(parent), controller_(controller) {
    setWindowTitle(QString::fromUtf8(kBootTitle));
    BuildControls();
    ConnectControls();
    controller_.Lists().OnRowsChanged = [this](SelectionList list) { FillList(list); };
    controller_.Lists().OnSelectionChanged = [this](SelectionList list, int row) {
        ShowSelection(list, row);
    };
    // Installed on qApp, the filter sees the events of every object in the application, including
    // other windows, which is why eventFilter checks the window an Escape comes from.
    qApp->installEventFilter(this);
}

// The controller is held by reference and is not owned by the view, so its callbacks are cleared
// here; otherwise a later list change would call into this destroyed window.
Boot::~Boot() {
    qApp->removeEventFilter(this);
    controller_.Lists().OnRowsChanged = nullptr;
    controller_.Lists().OnSelectionChanged = nullptr;
}

// Widgets are created without a parent; adding them to layouts that end up on this window makes
// them its children.
void Boot::BuildControls() {
    listBook_ = MakeList("ListBook", 190);
    listUnit_ = MakeList("ListUnit", 130);
    listTeam_ = MakeList("ListTeam", 150);
    cmdOk_ = new QPushButton(QStringLiteral("确定选书"));
    cmdOk_->setObjectName(QStringLiteral("CmdOk"));

    frame1_ = new QGroupBox(QStringLiteral("请选择学习内容"));
    frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* lists = new QGridLayout(frame1_);
    lists->addWidget(Caption("选书", listBook_), 0, 0);
    lists->addWidget(Caption("选敌人的建制", listUnit_), 0, 1);
    lists->addWidget(Caption("选敌人的部队", listTeam_), 0, 2);
    lists->addWidget(listBook_, 1, 0);
    lists->addWidget(listUnit_, 1, 1);
    lists->addWidget(listTeam_, 1, 2);
    lists->addWidget(cmdOk_, 2, 2, Qt::AlignRight);
    // The book column takes 4 parts of any extra width and the other two lists 3 parts each, so
    // 40% of the extra width goes to the books.
    lists->setColumnStretch(0, 4);
    lists->setColumnStretch(1, 3);
    lists->setColumnStretch(2, 3);

    resolutionList_ = MakeList("ResolutionSelectionList", 110);
    cboGate_ = new QComboBox;
    cboGate_->setObjectName(QStringLiteral("CboGate"));
    cboGate_->setEditable(true);
    // What the learner types stays as the box's text and is never added as an item; the controller
    // reads that text through GameLevelOf.
    cboGate_->setInsertPolicy(QComboBox::NoInsert);
    txtUserName_ = new QLineEdit;
    txtUserName_->setObjectName(QStringLiteral("TxtUserName"));
    txtZw_ = new QLineEdit;
    txtZw_->setObjectName(QStringLiteral("TxtZw"));

    auto* modes = new QVBoxLayout;
    modes->addWidget(Caption("选分辨率", resolutionList_));
    modes->addWidget(resolutionList_);
    modes->addStretch();
    // Four rows, no scrolling.
    resolutionList_->setFixedHeight(resolutionList_->fontMetrics().height() * 4 + 16);

    auto* learner = new QGridLayout;
    learner->addWidget(Caption("关卡", cboGate_), 0, 0);
    learner->addWidget(cboGate_, 0, 1);
    learner->addWidget(Caption("姓名", txtUserName_), 1, 0);
    learner->addWidget(txtUserName_, 1, 1);
    learner->addWidget(Caption("军衔", txtZw_), 2, 0);
    learner->addWidget(txtZw_, 2, 1);
    learner->setRowStretch(3, 1);

    enterButton_ = new QPushButton(QStringLiteral("进入游戏"));
    enterButton_->setObjectName(QStringLiteral("EnterProgramButton"));
    command1_ = new QPushButton(QStringLiteral("操作说明"));
    command1_->setObjectName(QStringLiteral("Command1"));
    command2_ = new QPushButton(QStringLiteral("语音设置"));
    command2_->setObjectName(QStringLiteral("Command2"));
    frame2_ = new QGroupBox;
    frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* buttons = new QVBoxLayout(frame2_);
    for (QPushButton* b : {enterButton_, command1_, command2_}) {
        b->setMinimumHeight(30);
        buttons->addWidget(b);
    }

    label2_ = new QLabel(QStringLiteral("拾语灯塔"));
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setAlignment(Qt::AlignCenter);
    QFont big = label2_->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    label2_->setFont(big);
    label2_->setCursor(Qt::PointingHandCursor);
    // A release on the label is turned into Label2_Click by eventFilter; QLabel itself has no
    // clicked signal.
    label2_->installEventFilter(this);

    auto* right = new QVBoxLayout;
    right->addWidget(frame2_);
    right->addWidget(label2_);
    right->addStretch();

    auto* lower = new QHBoxLayout;
    lower->addLayout(modes);
    lower->addSpacing(16);
    lower->addLayout(learner, 1);
    lower->addSpacing(16);
    lower->addLayout(right);

    // A right click on a list opens the character's menu (the window's context menu) and leaves
    // the list's selection alone.
    for (QListWidget* list : {listBook_, listUnit_, listTeam_, resolutionList_})
        list->viewport()->installEventFilter(this);

    // Frame1 gets stretch 1, so the lists take the height the window gains when resized and the
    // lower row keeps its size.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1_, 1);
    layout->addLayout(lower);
    resize(640, 460);
}

// Each list's row change reaches the controller only when it is not an echo: not during syncing_,
// and not when the row equals the controller's selection. Select may report back through the
// callbacks, which raise syncing_ themselves, so no loop forms.
void Boot::ConnectControls() {
    auto selectFrom = [this](QListWidget* widget, SelectionList list) {
        connect(widget, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (!syncing_ && row != controller_.Lists().Selected(list))
                Guarded([&] { controller_.Lists().Select(list, row); });
        });
    };
    selectFrom(listBook_, SelectionList::Book);
    selectFrom(listUnit_, SelectionList::Unit);
    selectFrom(listTeam_, SelectionList::Team);
    connect(cmdOk_, &QPushButton::clicked, this, [this] { Guarded([this] { controller_.CmdOk_Click(); }); });

    // Set directly, without Guarded; start-up and the hand-over read this row.
    connect(resolutionList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_)
            controller_.SetResolutionRow(row);
    });
    // The clicked row is set before starting, because currentRowChanged may have been suppressed
    // or may not yet match the item clicked.
    connect(resolutionList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        controller_.SetResolutionRow(resolutionList_->row(item));
        Guarded([this] { controller_.ResolutionSelectionList_DblClick(); });
    });
    // Key presses go to the list widget itself, not its viewport, so Enter is matched on
    // resolutionList_ in eventFilter.
    resolutionList_->installEventFilter(this);
    // For an editable box this fires on every keystroke as well as on a pick, so GateText always
    // holds the visible text.
    connect(cboGate_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!syncing_)
            controller_.SetGateText(text.toStdString());
    });

    connect(enterButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { controller_.EnterProgramButton_Click(); }); });
    connect(command1_, &QPushButton::clicked, this,
            [this] { Guarded([this] { controller_.Command1_Click(); }); });
    connect(command2_, &QPushButton::clicked, this,
            [this] { Guarded([this] { controller_.Command2_Click(); }); });
}

// The widgets are filled whether start-up succeeded or not, so what it did manage to load is
// shown.
bool Boot::Boot_Form_Load() {
    bool ok = Guarded([this] { return controller_.Boot_Form_Load(); });
    SyncFromController();
    return ok;
}

// The line after the switch is reached only for a value outside the three enumerators.
QListWidget* Boot::ListOf(SelectionList list) const {
    switch (list) {
        case SelectionList::Book:
            return listBook_;
        case SelectionList::Unit:
            return listUnit_;
        case SelectionList::Team:
            return listTeam_;
    }
    return listBook_;
}

// The previous flag is restored rather than cleared, so a call made inside SyncFromController
// leaves syncing_ raised. The row is reset to -1 and ShowSelection sets the real selection
// afterwards.
void Boot::FillList(SelectionList list) {
    QListWidget* widget = ListOf(list);
    const bool was = syncing_;
    syncing_ = true;
    widget->clear();
    for (const std::string& row : controller_.Lists().Rows(list)) widget->addItem(Q(row));
    widget->setCurrentRow(-1);
    syncing_ = was;
}

void Boot::ShowSelection(SelectionList list, int row) {
    QListWidget* widget = ListOf(list);
    const bool was = syncing_;
    syncing_ = true;
    widget->setCurrentRow(row);
    // Scrolling happens only for a real row; -1 means no selection, and item(-1) has nothing to
    // scroll to.
    if (row >= 0)
        widget->scrollToItem(widget->item(row));
    syncing_ = was;
}

// Unlike FillList, this sets and clears syncing_ outright, so it must not run while a caller
// depends on syncing_ staying raised.
void Boot::SyncFromController() {
    syncing_ = true;
    for (SelectionList list : {SelectionList::Book, SelectionList::Unit, SelectionList::Team}) {
        FillList(list);
        ShowSelection(list, controller_.Lists().Selected(list));
    }
    resolutionList_->clear();
    for (const std::string& row : controller_.ResolutionRows()) resolutionList_->addItem(Q(row));
    resolutionList_->setCurrentRow(controller_.ResolutionRow());
    cboGate_->clear();
    for (const std::string& row : controller_.GateRows()) cboGate_->addItem(Q(row));
    // On an editable box this puts the text in the edit field, so a typed stage such as "2.5" is
    // shown even though it is not an item.
    cboGate_->setCurrentText(Q(controller_.GateText()));
    txtUserName_->setText(Q(controller_.TxtUserName()));
    txtZw_->setText(Q(controller_.TxtZw()));
    syncing_ = false;
}

// Cancel keeps the window open. Close runs the unload steps and then accepts. Ended accepts
// without unloading, because the application has already been ended.
void Boot::closeEvent(QCloseEvent* event) {
    using Answer = BootController::CloseAnswer;
    Answer answer = Guarded([this] { return controller_.Boot_Form_QueryUnload(); });
    if (answer == Answer::Cancel) {
        event->ignore();
        return;
    }
    if (answer == Answer::Close)
        Guarded([this] { controller_.Boot_Form_Unload(); });
    event->accept();
}

bool Boot::IsListViewport(const QObject* watched) const {
    for (const QListWidget* list : {listBook_, listUnit_, listTeam_, resolutionList_})
        if (watched == list->viewport())
            return true;
    return false;
}

// Right-button events on a list viewport are swallowed so the selection does not move. The
// separate context-menu event still reaches the window and opens the character's menu. Handled
// keys and Label2 releases return true, so no other handler sees them.
bool Boot::eventFilter(QObject* watched, QEvent* event) {
    if (IsRightButtonEvent(event) && IsListViewport(watched))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only an Escape from a widget of this window, while it is visible, asks to exit; an
        // Escape in the speech or readme window passes through.
        if (key->key() == Qt::Key_Escape && widget && widget->window() == this && isVisible()) {
            Guarded([this] { controller_.Boot_Form_KeyDown(kKeyEscape); });
            return true;
        }
        if (watched == resolutionList_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Guarded([this] { controller_.ResolutionSelectionList_KeyDown(kKeyEnter); });
            return true;
        }
    }
    if (watched == label2_ && event->type() == QEvent::MouseButtonRelease) {
        Guarded([this] { controller_.Label2_Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace trainer
