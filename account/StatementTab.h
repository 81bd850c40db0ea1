#pragma once

#include "core/Screen.h"
#include "kit/data/Dataset.h"

class QMenu;

// "Cari Ekstre": the customer's account statement in the server's order, loaded on every
// show, with the running balance and its side computed here; a row opens its invoice or
// its collection.
class StatementTab : public Screen {
    Q_OBJECT
public:
    explicit StatementTab(std::shared_ptr<ClientContext> context);

    kit::Dataset EKSTRE;
    kit::DataGrid* grid() const { return m_grid; }
    QMenu* popekstre() const { return m_popekstre; }

    void sccariekstreShow();
    void H1Click(); // "Hareket İncele", double-click

signals:
    void yuklendi();

protected:
    void shown() override;
    void afterLoad(bool failed) override;

private:
    void kolonlariKur();

    kit::DataGrid* m_grid;
    QMenu* m_popekstre;
};
