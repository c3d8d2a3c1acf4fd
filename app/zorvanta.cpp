// zorvanta.cpp: the window program's entry point.
#include <QApplication>

#include "uzorvanta.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zorvanta"));
    TForm1 window;
    window.show();
    return app.exec();
}
