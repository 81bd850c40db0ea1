// The yardstick for the client's start: the smallest Qt Widgets program that opens a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Boş Pencere"));
    window.resize(400, 300);
    window.show();
    return application.exec();
}
