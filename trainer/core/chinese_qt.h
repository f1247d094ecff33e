#pragma once
// The learner reads Chinese everywhere, also in Qt's own dialogs (file dialogs, the standard
// buttons of message boxes): Qt's Chinese translations are loaded for the zh_CN locale whatever
// the machine's locale is.
class QApplication;
class QCoreApplication;

namespace trainer {

// Installs Qt's zh_CN translations on the application and makes zh_CN the default locale. False
// when the translation files are not installed (Qt's texts then stay in English).
bool UseChineseQtTexts(QCoreApplication& app);

// Makes a CJK face the application's font, at 10 points or more: Chinese captions everywhere
// need one, and Latin text keeps the same one for an even look.
void UseChineseFont(QApplication& app);

}  // namespace trainer
