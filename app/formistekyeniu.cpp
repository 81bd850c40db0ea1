#include "app/formistekyeniu.h"

#include "kit/ui/BrowserView.h"
#include "ui_formistekyeniu.h"

#include <QScreen>

Tformistekyeni::Tformistekyeni(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Tformistekyeni>()) {
    ui->setupUi(this);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::close);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Tformistekyeni::~Tformistekyeni() = default;

kit::BrowserView* Tformistekyeni::sitem() const {
    return ui->sitem;
}
