#pragma once

#include "kit/data/Dataset.h"

#include <QDialog>
#include <memory>

namespace Ui {
class DetailWindow;
}
namespace kit {
class BusyIndicator;
class DataGrid;
} // namespace kit
class CallTarget;
class QPushButton;
class RemoteCalls;

// A modal window that shows one list: its grid over the window's own dataset, "Kapat" and,
// where the window exports, "Excel Kaydet" (the grid's Excel export). The movements, the
// orders and the documents windows build on it. Its opener fetches what it first shows; a
// window that calls the server itself once open takes its own road (useCalls): a busy
// indicator in its bottom row, Esc to stop waiting, its calls cancelled when it closes.
class DetailWindow : public QDialog {
    Q_OBJECT
public:
    DetailWindow(QWidget* owner, const QString& caption);
    ~DetailWindow() override;

    kit::Dataset veri; // what the grid shows
    kit::DataGrid* grid() const;
    void setExcelShown(bool shown); // "Excel Kaydet"
    // A strip of the window's own between the grid and the bottom row.
    void addBelowGrid(QWidget* widget);
    // A control of the window's own at the left of the bottom row.
    void addBottomLeft(QWidget* widget);
    // A panel of the window's own in the bottom row, left of the buttons (which then stack).
    // An order footer folds (OrderFooterPanel::setFolded) when at its full height it would
    // leave the list fewer than five rows.
    void setBottomWidget(QWidget* widget);

    // The footer of the order-line lists: a count under the order date, the sums of the
    // ordered and of the open quantity.
    void showOrderLineSummaries();

    // Placed 50 pixels in from its owner's screen's left and top, 100 narrower and 150 lower
    // than it, frame included on the screen (kit::WindowPlacement).
    void fitToScreen();
    // Centred on the owner at this size, bounded to and kept within the owner's screen.
    void centreOn(const QWidget* owner, QSize size);

    // The window's own calls, on target's connections (the client context).
    RemoteCalls& useCalls(CallTarget& target);
    RemoteCalls& calls() const { return *m_calls; }
    kit::BusyIndicator* busyIndicator() const; // null until the window takes its own road

    QPushButton* kapat() const; // "Kapat"
    void Button1Click();        // "Kapat"
    void Button2Click();        // "Excel Kaydet"

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void footerSigdir();

    std::unique_ptr<Ui::DetailWindow> ui;
    RemoteCalls* m_calls = nullptr;
    QWidget* m_bottom = nullptr;
    int m_fullFooter = 0; // the bottom row's height with the footer unfolded
};
