#pragma once

#include "core/Screen.h"
#include "kit/ui/DataGrid.h"

// A screen that is one list: a grid filling the screen over one of the screen's datasets,
// loaded with the screen's loads. The popup items and the row action are the grid's.
class GridScreen : public Screen {
    Q_OBJECT
public:
    GridScreen(std::shared_ptr<ClientContext> context, const QString& title, const QString& busyName);

    kit::DataGrid* grid() const { return m_grid; }

protected:
    // The grid shows dataset and is disabled and detached while a load runs.
    void bindGrid(kit::Dataset* dataset);

private:
    kit::DataGrid* m_grid;
};
