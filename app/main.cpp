#include <QApplication>
#include <QMessageBox>

#include "platform/files/program_folder.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QStringLiteral("wordtank"),
                             QStringLiteral("Program folder: %1")
                                 .arg(QString::fromStdString(files::ProgramFolder())));
    return 0;
}
