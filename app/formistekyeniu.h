#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class Tformistekyeni;
}
namespace kit {
class BrowserView;
}

// A web page in a window of its own with a "Kapat" button; the opener sets the caption and
// the address.
class Tformistekyeni : public QDialog {
    Q_OBJECT
public:
    explicit Tformistekyeni(QWidget* parent = nullptr);
    ~Tformistekyeni() override;

    kit::BrowserView* sitem() const;

private:
    std::unique_ptr<Ui::Tformistekyeni> ui;
};
