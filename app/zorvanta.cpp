// SPDX-License-Identifier: MIT
// zorvanta.cpp: the window program's entry point.
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

#include "uzorvanta.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvanta"));
    QApplication::setDesktopFileName(QStringLiteral("zorvanta"));
    // The window is laid out to the pixel and colours some texts black: one
    // style with its own light palette keeps it so on every desktop theme.
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/zorvanta-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/zorvanta-32.png"), QSize(32, 32));
    QApplication::setWindowIcon(icon);

    TForm1 Form1;
    Form1.show();
    return app.exec();
}
