#include "core/GridScreen.h"

#include "kit/data/Dataset.h"
#include "kit/ui/DataGrid.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

GridScreen::GridScreen(std::shared_ptr<ClientContext> context, const QString& title, const QString& busyName)
    : Screen(std::move(context), title, busyName)
    , m_grid(new kit::DataGrid(this))
    , m_popup(new QMenu(m_grid)) {
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(m_grid);
    QTableView* view = m_grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        if (!m_popup->actions().isEmpty()) m_popup->popup(view->viewport()->mapToGlobal(at));
    });
}

void GridScreen::bindGrid(kit::Dataset* dataset) {
    m_grid->setDataset(dataset);
    addLoadGrid(m_grid, dataset);
}

QAction* GridScreen::newPopupAction(const char* objectName, const QString& text) {
    QAction* action = m_popup->addAction(text);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

void GridScreen::addPopupSeparator() {
    m_popup->addSeparator();
}

bool GridScreen::focusedRow(kit::Dataset& dataset) const {
    const int row = m_grid->currentDatasetRow();
    if (row < 0 || !dataset.isActive() || row >= dataset.recordCount()) return false;
    dataset.setRecNo(row + 1);
    return true;
}
