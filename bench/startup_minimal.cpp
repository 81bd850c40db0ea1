// The yardsticks for the client's start: the smallest Qt Widgets program that opens a
// window, and with "controls" the same window holding a label, an edit and a button (the
// least a login window has).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    if (argc > 1 && std::strcmp(argv[1], "controls") == 0) {
        window.setWindowTitle(QStringLiteral("Etiket Kutu Düğme"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı")));
        layout->addWidget(new QLineEdit);
        layout->addWidget(new QPushButton(QStringLiteral("Giriş")));
    } else {
        window.setWindowTitle(QStringLiteral("Boş Pencere"));
    }
    window.resize(400, 300);
    window.show();
    return application.exec();
}
