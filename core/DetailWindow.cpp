/*
 * A modal list window whose grid shows the window's own dataset veri, with Panel1 as the bottom
 * row holding the buttons. Callers insert their own widgets above that row or into it.
 * setBottomWidget restacks the buttons into a column. On every resize and show, footerSigdir folds
 * or unfolds an OrderFooterPanel so the list keeps room for five rows. useCalls creates the
 * window's RemoteCalls on its first call and registers the grid and veri with it.
 */
#include "core/DetailWindow.h"

#include "core/OrderFooterPanel.h"
#include "core/RemoteCalls.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/DataGrid.h"
#include "kit/ui/WindowPlacement.h"
#include "ui_DetailWindow.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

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

RemoteCalls& DetailWindow::useCalls(CallTarget& target) {
    // Only the first call creates the calls; later calls return the same object whatever target
    // they pass.
    if (m_calls) return *m_calls;
    m_calls = RemoteCalls::ofWindow(this, target, QStringLiteral("gifpencere"),
                                    static_cast<QBoxLayout*>(ui->Panel1->layout()), 0);
    m_calls->addGrid(grid(), &veri);
    return *m_calls;
}

kit::BusyIndicator* DetailWindow::busyIndicator() const {
    return m_calls ? m_calls->busyIndicator() : nullptr;
}

QPushButton* DetailWindow::kapat() const {
    return ui->Button1;
}

void DetailWindow::addBelowGrid(QWidget* widget) {
    auto* column = static_cast<QBoxLayout*>(layout());
    column->insertWidget(column->indexOf(ui->Panel1), widget);
}

void DetailWindow::addBottomLeft(QWidget* widget) {
    static_cast<QBoxLayout*>(ui->Panel1->layout())->insertWidget(0, widget);
}

void DetailWindow::setBottomWidget(QWidget* widget) {
    auto* row = static_cast<QBoxLayout*>(ui->Panel1->layout());
    // Relies on the designer's spacer being the row's first item; index 0 is then free for the
    // panel, which gets stretch 1.
    delete row->takeAt(0); // the spacer that kept the buttons to the right
    row->insertWidget(0, widget, 1);
    // The buttons move from the row into a right-hand column, so the panel takes the row's width.
    auto* buttons = new QVBoxLayout;
    row->removeWidget(ui->Button2);
    row->removeWidget(ui->Button1);
    buttons->addWidget(ui->Button1);
    buttons->addWidget(ui->Button2);
    buttons->addStretch();
    row->addLayout(buttons);
    // The list keeps the room; the panel takes what it needs.
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Lifts any height bounds on the row so its height follows the panel's hint.
    ui->Panel1->setMinimumHeight(0);
    ui->Panel1->setMaximumHeight(QWIDGETSIZE_MAX);
    ui->Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The grid takes all spare height, and the bottom row, at Maximum, never grows past its hint.
    static_cast<QBoxLayout*>(layout())->setStretchFactor(grid(), 1);
    m_bottom = widget;
    footerSigdir();
}

void DetailWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Refolding on every resize keeps the footer's state in step with the window's height.
    footerSigdir();
}

void DetailWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs again on show, because the sizes measured before the first show can differ.
    footerSigdir();
}

// The list's room beside the unfolded footer decides, not what the folded one leaves: a
// window keeps its state at a given height.
void DetailWindow::footerSigdir() {
    auto* footer = qobject_cast<OrderFooterPanel*>(m_bottom);
    if (!footer) return;
    constexpr int kEnAzSatir = 5;
    // Measured only while unfolded; when folded, the last unfolded height is reused, so the
    // decision does not feed on its own result.
    if (!footer->isFolded()) m_fullFooter = ui->Panel1->sizeHint().height();
    QTableView* view = grid()->view();
    // Whatever else the dialog's height holds besides the list and the bottom row, for example
    // margins and strips added with addBelowGrid.
    const int others = height() - grid()->height() - ui->Panel1->height(); // strips under the list
    // From size hints: a window not shown yet has had no resize of its list's inner parts.
    const int gridChrome = view->horizontalHeader()->sizeHint().height() +
                           grid()->footer()->sizeHint().height() +
                           view->horizontalScrollBar()->sizeHint().height() + 2 * view->frameWidth();
    const int list = height() - m_fullFooter - others - gridChrome;
    // Example: height 600, full footer 250, others 20, chrome 60 gives a list of 270. With
    // 30-pixel rows the limit is 150, so the footer stays unfolded. At height 450 the list is 120,
    // so the footer folds.
    const bool fold = list < kEnAzSatir * view->verticalHeader()->defaultSectionSize();
    footer->setFolded(fold);
    // Two columns of figures are wider: not where they would widen the window.
    if (fold && ui->Panel1->minimumSizeHint().width() > ui->Panel1->width()) footer->setFolded(false);
}
void DetailWindow::showOrderLineSummaries() {
    // Summaries are keyed by field name: a row count under VERILISTARIHI, and sums under MIKTAR
    // and KALAN.
    grid()->setSummaries({{QStringLiteral("VERILISTARIHI"), kit::GridRows::Summary::Count},
                          {QStringLiteral("MIKTAR"), kit::GridRows::Summary::Sum},
                          {QStringLiteral("KALAN"), kit::GridRows::Summary::Sum}});
}

void DetailWindow::fitToScreen() {
    kit::WindowPlacement::inset(this, parentWidget(), 150, QSize(200, 150));
}

void DetailWindow::centreOn(const QWidget* owner, QSize size) {
    kit::WindowPlacement::centre(this, size, owner);
}

void DetailWindow::Button1Click() {
    close();
}

void DetailWindow::Button2Click() {
    grid()->exportExcel();
}
