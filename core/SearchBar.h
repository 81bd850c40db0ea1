#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QLineEdit;

// The frame's search bar as the screens see it: the edit with its "Ara" and "Temizle"
// buttons. Enter in the edit and "Ara" ask for a search, "Temizle" for clearing, both only
// while the edit is enabled (a search under way disables it). Typed letters may be mapped
// before they reach the edit.
class SearchBar : public QObject {
    Q_OBJECT
public:
    SearchBar(QLineEdit* edit, QAbstractButton* ara, QAbstractButton* temizle, QObject* parent = nullptr);

    QString text() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);
    void clear();
    void focus(); // all of the text selected and the focus in the edit
    // Each typed character goes through map; a changed one is inserted upper case instead.
    void setLetterMap(std::function<QChar(QChar)> map);

signals:
    void searchRequested();
    void clearRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> m_edit;
    const QObject* m_watched; // the edit, compared by address (it may be half destroyed then)
    std::function<QChar(QChar)> m_map;
};
