/*
 * Checks that UseChineseQtTexts leaves no English in the standard message box buttons or in Qt's
 * own file dialog, and that it makes zh_CN the default locale.
 */
#include "trainer/core/chinese_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Latin letters left in a text (mnemonics such as "(&O)" aside) mean Qt's English came through.
bool HasLatinWord(const QString& text) {
    // Mnemonic markers go first, so a suffix such as "(&O)" or a bare "&" is not taken for
    // English; only a run of two or more Latin letters counts, so a lone letter passes.
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    t.remove(QLatin1Char('&'));
    return t.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}

TEST(ChineseQtTexts, StandardButtonsAndTheFileDialogSpeakChinese) {
    ASSERT_TRUE(trainer::UseChineseQtTexts(*qApp));

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    for (QAbstractButton* b : box.buttons()) EXPECT_FALSE(HasLatinWord(b->text())) << b->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().contains(QStringLiteral("取消")));

    QFileDialog dialog(nullptr, QStringLiteral("打开"));
    // Forces Qt's widget-based dialog, whose buttons and labels are child widgets that findChild
    // and findChildren can reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* b : buttons->buttons())
        EXPECT_FALSE(HasLatinWord(b->text())) << b->text().toStdString();
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_FALSE(HasLatinWord(label->text())) << label->text().toStdString();
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
}

}  // namespace
