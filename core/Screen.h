#pragma once

#include "core/RemoteCalls.h"
#include "kit/ui/BusyIndicator.h"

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

// A tab of the client: a widget with its own form, its busy indicator, a title with an
// optional count ("12=Sepet"), and its remote calls on the one road (RemoteCalls).
//
// load(): the busy indicator turns, the load grids are disabled and detached from their
// datasets and the load controls disabled; the fetch runs on a worker on a connection of its
// own; the completion gets the result by value on the GUI thread; then the grids are
// attached and enabled, the controls enabled and the indicator stopped on every path, and a
// failure is reported once. A load asked for while a call runs waits (loads asked meanwhile
// collapse into one), never runs at the same time and is never skipped. call(): an action's
// remote call on the same road (the screen disabled meanwhile, its completion after).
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
    bool isLoading() const {
        return m_calls->isBusy();
    } // from the start of a call until its controls are back
    // What runs and waits is dropped (Esc in the frame, a click on the busy indicator).
    void cancelCalls() { m_calls->cancel(); }
    RemoteCalls& calls() const { return *m_calls; }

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
    // After a load's completion, restore and failure report (also when it was cancelled):
    // column widths and the like.
    virtual void afterLoad(bool failed) { Q_UNUSED(failed) }

    template <class R>
    using Fetch = RemoteCalls::Fetch<R>;
    template <class R>
    using Complete = RemoteCalls::Complete<R>;

    // fetch runs on a worker with a client on a connection of its own; it may outlive the
    // screen, so it captures values, never the screen. complete gets its result (a default
    // R on failure) on the GUI thread, before the grids come back.
    template <class R>
    void load(Fetch<R> fetch, Complete<R> complete, CallFailure failure = CallFailure::Standard) {
        m_calls->run<R>(std::move(fetch), std::move(complete), loadOptions(failure));
    }
    // An action's call: complete runs once the screen is usable again.
    template <class R>
    void call(Fetch<R> fetch, Complete<R> complete, CallOptions options = {}) {
        m_calls->run<R>(std::move(fetch), std::move(complete), std::move(options));
    }
    static CallOptions loadOptions(CallFailure failure = CallFailure::Standard);
    static const QString kLoad; // the kind of the screen's loads

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::shared_ptr<ClientContext> m_context;
    QString m_title;
    QString m_caption;
    QPointer<kit::BusyIndicator> m_busy; // the frame may place it in its search bar
    RemoteCalls* m_calls;
    bool m_shownOnce = false;
    bool m_pageHidden = false; // hidden while its window stayed up: another tab was chosen
};
