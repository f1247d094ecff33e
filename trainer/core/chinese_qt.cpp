/*
 * Switches Qt's own texts and the application font to simplified Chinese.
 */
#include "trainer/core/chinese_qt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace trainer {

bool UseChineseQtTexts(QCoreApplication& app) {
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    // Parented to the application, which then owns it. It is deleted here when no qtbase
    // translation for the locale is found in Qt's translations directory.
    auto* translator = new QTranslator(&app);
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void UseChineseFont(QApplication& app) {
    QFont font = app.font();
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback")});
    // Only ever raises the size: a 12-point font stays at 12, and an 8-point font becomes 10.
    if (font.pointSizeF() < 10)
        font.setPointSizeF(10);
    app.setFont(font);
}

}  // namespace trainer
