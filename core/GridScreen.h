#pragma once

#include "core/Screen.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"

#include <QAction>
class QMenu;

// A screen that is one list: a grid filling the screen over one of the screen's datasets,
// loaded with the screen's loads, a popup menu on its rows and an action for a
// double-clicked (or Enter-activated) row.
class GridScreen : public Screen {
    Q_OBJECT
public:
    GridScreen(std::shared_ptr<ClientContext> context, const QString& title, const QString& busyName);

    kit::DataGrid* grid() const { return m_grid; }
    QMenu* popup() const { return m_popup; }

protected:
    // The grid shows dataset and is disabled and detached while a load runs.
    void bindGrid(kit::Dataset* dataset);

    // A popup item with an object name (tests trigger items by name) running handler.
    template <class S>
    QAction* addPopupAction(const char* objectName, const QString& text, S* self, void (S::*handler)()) {
        QAction* action = newPopupAction(objectName, text);
        kit::onUserAction(action, &QAction::triggered, self, handler);
        return action;
    }
    void addPopupSeparator();
    // What a double-click or Enter on a row does.
    template <class S>
    void onRowActivated(S* self, void (S::*handler)()) {
        kit::onUserAction(m_grid, &kit::DataGrid::rowActivated, self, handler);
    }

    // Puts the dataset's cursor on the grid's focused row; false when there is none.
    bool focusedRow(kit::Dataset& dataset) const;

private:
    QAction* newPopupAction(const char* objectName, const QString& text);

    kit::DataGrid* m_grid;
    QMenu* m_popup;
};
