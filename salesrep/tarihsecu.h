#pragma once

#include <QDateTime>
#include <QDialog>
#include <memory>

namespace Ui {
class Ttarihsec;
}

// "Tarih Seç": one or two dates for a report, both starting at the current date and time;
// "Seç" accepts.
class Ttarihsec : public QDialog {
    Q_OBJECT
public:
    Ttarihsec(QWidget* owner, bool ikiTarih);
    ~Ttarihsec() override;

    QDateTime tarih1() const;
    QDateTime tarih2() const;

private:
    std::unique_ptr<Ui::Ttarihsec> ui;
};
