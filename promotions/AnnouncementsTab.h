#pragma once

#include "core/Screen.h"

class QListView;
class QStandardItemModel;

// "Duyurular": the distributor's announcements, one large picture per row, loaded on every
// show; a double-click follows a row's tag.
class AnnouncementsTab : public Screen {
    Q_OBJECT
public:
    explicit AnnouncementsTab(std::shared_ptr<ClientContext> context);

    QListView* view() const { return m_view; }
    int rowCount() const;
    QString arama(int row) const; // the row's tag
    QString baslik(int row) const;
    bool hasPicture(int row) const;

    void sTabSheetduyuruShow();
    void cxGridduyuruBandedDuyuruDblClick();

signals:
    void yuklendi();

protected:
    void shown() override;
    void afterLoad(bool failed) override;

private:
    QListView* m_view;
    QStandardItemModel* m_model;
};
