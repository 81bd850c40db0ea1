#pragma once

#include "core/GridScreen.h"
#include "kit/data/Dataset.h"

// "Cari Ekstre": the customer's account statement in the server's order, loaded on every
// show, with the running balance and its side computed here; a row opens its invoice or
// its collection.
class StatementTab : public GridScreen {
    Q_OBJECT
public:
    explicit StatementTab(std::shared_ptr<ClientContext> context);

    kit::Dataset EKSTRE;

    void sccariekstreShow();
    void H1Click(); // "Hareket İncele", double-click

signals:
    void yuklendi();

protected:
    void shown() override;
    void afterLoad(bool failed) override;

private:
    void kolonlariKur();
};
