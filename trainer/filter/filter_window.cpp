/*
 * Shows the filter dialog: a two-column list of the unit's words whose check boxes mirror the
 * marks kept by model_. Each user change to a check box goes to the model at once. Buttons first
 * change the model and then set the list's boxes with signals blocked, so the model is never
 * called back. "保存" saves through the model and accepts, while "取消" rejects without saving,
 * although marks already changed in memory stay changed.
 */
#include "trainer/filter/filter_window.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include "platform/character/character.h"
#include "trainer/core/character_grid.h"

namespace filter {
namespace {

QPushButton* Button(QWidget* parent, const char* caption, QRect geometry) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

Filter::Filter(const trainer::CharacterSource& character, trainer::TrainerState& state,
               messages::MessageService& messages, QWidget* parent)
    : QDialog(parent), character_(character), model_(state, messages) {
    setWindowTitle(QStringLiteral("在已经熟悉的单词上打勾，可在学习中跳过此单词"));
    setFixedSize(560, 420);
    lvWord_ = new QTreeWidget(this);
    lvWord_->setObjectName("lvWord");
    lvWord_->setGeometry(12, 12, 536, 330);
    lvWord_->setRootIsDecorated(false);
    lvWord_->setHeaderLabels({QStringLiteral("英文单词"), QStringLiteral("中文")});
    lvWord_->setUniformRowHeights(true);

    cmeSel_[0] = Button(this, "全选", QRect(12, 352, 70, 28));
    cmeSel_[1] = Button(this, "全清", QRect(90, 352, 70, 28));
    cmdDelMark_ = Button(this, "删除当前课文的过滤标记", QRect(168, 352, 186, 28));
    cmdDelMarkAll_ = Button(this, "删除所有课文过滤标记", QRect(362, 352, 186, 28));
    okButton_ = Button(this, "保存", QRect(386, 386, 78, 28));
    cancelButton_ = Button(this, "取消", QRect(470, 386, 78, 28));

    connect(lvWord_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Only the check box column carries a mark; edits in other columns are ignored.
        if (column != 0)
            return;
        // An item that is not top-level gives -1, which becomes a huge size_t that RowChecked
        // ignores.
        model_.RowChecked(static_cast<size_t>(lvWord_->indexOfTopLevelItem(item)),
                          item->checkState(0) == Qt::Checked);
    });
    connect(cmeSel_[0], &QPushButton::clicked, this, [this] {
        // Passing -1 for both the check and the flag sets and records every mark.
        model_.SetAllChecks(-1, -1);
        CheckAllRows(true);
    });
    connect(cmeSel_[1], &QPushButton::clicked, this, [this] {
        model_.SetAllChecks(0, -1);
        CheckAllRows(false);
    });
    connect(cmdDelMark_, &QPushButton::clicked, this, [this] {
        model_.DeleteMark();
        CheckAllRows(false);
    });
    connect(cmdDelMarkAll_, &QPushButton::clicked, this, [this] {
        model_.DeleteMarkAll();
        CheckAllRows(false);
    });
    connect(okButton_, &QPushButton::clicked, this, [this] {
        model_.Save();
        accept();
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    Fill();
}

void Filter::Fill() {
    // Blocked so that setting the initial check states does not report each row back to the model.
    const QSignalBlocker block(lvWord_);
    lvWord_->clear();
    QList<QTreeWidgetItem*> items;
    for (const FilterRow& row : model_.Rows()) {
        auto* item =
            new QTreeWidgetItem({QString::fromStdString(row.Word), QString::fromStdString(row.Meaning)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
        items.push_back(item);
    }
    lvWord_->addTopLevelItems(items);
    // Each column gets half of the list's width (inside its frame and scroll bar).
    const int half = (lvWord_->width() - 2 * lvWord_->frameWidth() - 20) / 2;
    lvWord_->setColumnWidth(0, half);
    lvWord_->setColumnWidth(1, half);
}

void Filter::CheckAllRows(bool checked) {
    // Signals are blocked here so the model is not called a second time.
    const QSignalBlocker block(lvWord_);  // the marks were set by the model already
    for (int i = 0; i < lvWord_->topLevelItemCount(); ++i)
        lvWord_->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void Filter::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The character is moved only on the first show, not each time the dialog reappears.
    if (placed_)
        return;
    placed_ = true;
    // The character stands at the window's bottom-right corner on an 800 x 600 grid.
    if (auto* character = character_.CurrentCharacter(); character && screen()) {
        const QRect s = screen()->geometry();
        const QRect w = frameGeometry();
        // Uses the frame's right and bottom edges, mapped to the grid by GridX and GridY.
        character->MoveTo(trainer::GridX(w.left() + w.width(), s.width()),
                          trainer::GridY(w.top() + w.height(), s.height()));
    }
}

void RunFilter(const trainer::CharacterSource& character, trainer::TrainerState& state,
               messages::MessageService& messages, QWidget* boot) {
    Filter filter(character, state, messages, boot);
    // Runs modally, so the function returns only after the dialog is saved or cancelled.
    filter.exec();
}

}  // namespace filter
