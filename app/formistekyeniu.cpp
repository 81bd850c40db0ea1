/*
 * Builds the dialog from its form, closes it on Button1 and centres it over the parent; sitem
 * hands out the browser view for the opener to navigate.
 */
#include "app/formistekyeniu.h"

#include "kit/ui/BrowserView.h"
#include "kit/ui/WindowPlacement.h"
#include "ui_formistekyeniu.h"

Tformistekyeni::Tformistekyeni(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Tformistekyeni>()) {
    ui->setupUi(this);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::close);
    kit::WindowPlacement::centre(this, size(), parent);
}

Tformistekyeni::~Tformistekyeni() = default;

kit::BrowserView* Tformistekyeni::sitem() const {
    return ui->sitem;
}
