/*
 * A Screen laid out as a single full-size, margin-free DataGrid; bindGrid gives a dataset both to
 * the grid and to the screen's load handling.
 */
#include "core/GridScreen.h"

#include "kit/ui/DataGrid.h"

#include <QVBoxLayout>

GridScreen::GridScreen(std::shared_ptr<ClientContext> context, const QString& title, const QString& busyName)
    : Screen(std::move(context), title, busyName)
    , m_grid(new kit::DataGrid(this)) {
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(m_grid);
}

void GridScreen::bindGrid(kit::Dataset* dataset) {
    m_grid->setDataset(dataset);
    addLoadGrid(m_grid, dataset);
}
