#pragma once

#include "kit/tasks/LoadGuard.h"
#include "kit/ui/BusyIndicator.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kit {
class DataGrid;
class Dataset;
} // namespace kit
class ClientContext;
class TServerMethods1Client;

// How a load ended, for its completion step.
struct LoadOutcome {
    bool failed = true;
    QString error; // the error's text when the call raised one; empty when the server could not be reached
};

// How a failed load is reported once its controls are back.
enum class LoadFailure {
    Standard,  // the standard message "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"
    ErrorText, // the error's own text in the default error report (nothing more when it could not connect)
    Silent,    // nothing: the completion step reports it
    // The standard message when the server could not be reached, else the error's own text
    // in the default error report.
    StandardOrErrorText,
};

// A tab or window of the client: a widget with its own form, its busy indicator, a title
// with an optional count ("12=Sepet"), and background loads run one way for every screen.
//
// load(): the busy indicator turns, the load grids are disabled and detached from their
// datasets and the load controls disabled; the call runs on a new connection on a worker
// (BaglantiAc, then the call; an error counts as a failure); the completion step gets the
// result by value on the GUI thread; then the grids are attached and enabled, the controls
// enabled and the indicator stopped on every path, and a failure is reported. A load
// requested while one runs is queued (requests meanwhile collapse into one), never run at
// the same time and never skipped.
class Screen : public QWidget {
    Q_OBJECT
public:
    // busyName: the object name of the busy indicator the frame places in its search bar.
    Screen(std::shared_ptr<ClientContext> context, const QString& title, const QString& busyName,
           QWidget* parent = nullptr);
    ~Screen() override;

    const QString& title() const { return m_title; }
    QString caption() const { return m_caption; } // "count=title" after setCount, else the title
    kit::BusyIndicator* busyIndicator() const { return m_busy.data(); }
    bool isLoading() const { return m_loading; } // from the start of a load until its controls are back

signals:
    void captionChanged(const QString& caption);
    void loadFinished(bool failed); // a load's completion and restore have run

protected:
    ClientContext& context() const { return *m_context; }
    void setCount(int count);
    void resetCaption();

    // What a load disables: grids (detached from their dataset meanwhile) and other controls.
    void addLoadGrid(kit::DataGrid* grid, kit::Dataset* dataset);
    void addLoadControl(std::function<void(bool enabled)> setEnabled);

    // The screen became visible (its tab chosen or its window shown, not a window system
    // re-show); screens that load on every show start their load here.
    virtual void shown() {}
    // A load begins (its controls are just disabled); a queued load begins later than it was asked.
    virtual void beforeLoad() {}
    // After a load's completion, restore and failure report: column widths and the like.
    virtual void afterLoad(bool failed) { Q_UNUSED(failed) }

    template <class R>
    using Fetch = std::function<R(TServerMethods1Client&)>;
    template <class R>
    using Complete = std::function<void(R, const LoadOutcome&)>;

    // fetch runs on a worker with a client on a new, open connection (uyar as for
    // BaglantiAc); it may outlive the screen, so it captures values, never the screen.
    // complete gets its result (a default R on failure) on the GUI thread.
    template <class R>
    void load(Fetch<R> fetch, Complete<R> complete, LoadFailure failure = LoadFailure::Standard,
              int uyar = 0) {
        auto result = std::make_shared<R>();
        startLoad(
            [result, fetch = std::move(fetch)](TServerMethods1Client& client) { *result = fetch(client); },
            [result, complete = std::move(complete)](const LoadOutcome& outcome) {
                complete(std::move(*result), outcome);
            },
            failure, uyar);
    }

    void showEvent(QShowEvent* event) override;

private:
    void startLoad(std::function<void(TServerMethods1Client&)> fetch,
                   std::function<void(const LoadOutcome&)> complete, LoadFailure failure, int uyar);
    void begin(const std::function<void(TServerMethods1Client&)>& fetch,
               const std::function<void(const LoadOutcome&)>& complete, LoadFailure failure, int uyar);
    void setControlsEnabled(bool enabled);

    struct LoadGrid {
        QPointer<kit::DataGrid> grid;
        kit::Dataset* dataset;
    };

    std::shared_ptr<ClientContext> m_context;
    QString m_title;
    QString m_caption;
    QPointer<kit::BusyIndicator> m_busy; // the frame may place it in its search bar
    QList<LoadGrid> m_grids;
    QList<std::function<void(bool)>> m_controls;
    kit::LoadGuard m_guard;
    bool m_loading = false;
};
