#include "core/DetailWindow.h"

#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "ui_DetailWindow.h"

#include <QGuiApplication>
#include <QScreen>

DetailWindow::DetailWindow(QWidget* owner, const QString& caption)
    : QDialog(owner)
    , ui(std::make_unique<Ui::DetailWindow>()) {
    ui->setupUi(this);
    setWindowTitle(caption);
    grid()->setDataset(&veri);
    kit::onUserAction(ui->Button1, &QPushButton::clicked, this, &DetailWindow::Button1Click);
    kit::onUserAction(ui->Button2, &QPushButton::clicked, this, &DetailWindow::Button2Click);
}

DetailWindow::~DetailWindow() = default;

kit::DataGrid* DetailWindow::grid() const {
    return ui->cxGrid1;
}

void DetailWindow::setExcelShown(bool shown) {
    ui->Button2->setVisible(shown);
}

void DetailWindow::fitToScreen() {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    setGeometry(area.left() + 50, area.top() + 50, std::max(200, area.width() - 100),
                std::max(150, area.height() - 150));
}

void DetailWindow::centreOn(const QWidget* owner, QSize size) {
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(), size);
    size = size.boundedTo(area.size());
    const QPoint centre = owner && owner->isVisible() ? owner->geometry().center() : area.center();
    QRect r(QPoint(), size);
    r.moveCenter(centre);
    // Kept on the screen.
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    setGeometry(r);
}

void DetailWindow::Button1Click() {
    close();
}

void DetailWindow::Button2Click() {
    grid()->exportExcel();
}
