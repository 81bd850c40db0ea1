/*
 * Turns the two buttons' clicks and the edit's key presses into searchRequested and
 * clearRequested. The buttons emit only while the edit is enabled. Enter emits through the event
 * filter. The letter map can rewrite a single typed character before the edit sees it.
 */
#include "core/SearchBar.h"

#include "kit/tasks/UserAction.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

SearchBar::SearchBar(QLineEdit* edit, QAbstractButton* ara, QAbstractButton* temizle, QObject* parent)
    : QObject(parent)
    , m_edit(edit)
    , m_watched(edit) {
    m_edit->installEventFilter(this);
    connect(ara, &QAbstractButton::clicked, this, [this] {
        if (isEnabled()) emit searchRequested();
    });
    connect(temizle, &QAbstractButton::clicked, this, [this] {
        if (isEnabled()) emit clearRequested();
    });
}

QString SearchBar::text() const {
    return m_edit ? m_edit->text() : QString();
}

bool SearchBar::isEnabled() const {
    return m_edit && m_edit->isEnabled();
}

void SearchBar::setEnabled(bool enabled) {
    if (m_edit) m_edit->setEnabled(enabled);
}

void SearchBar::clear() {
    if (m_edit) m_edit->clear();
}

void SearchBar::focus() {
    if (!m_edit) return;
    m_edit->selectAll();
    m_edit->setFocus();
}

void SearchBar::setLetterMap(std::function<QChar(QChar)> map) {
    m_map = std::move(map);
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_watched || event->type() != QEvent::KeyPress || !m_edit)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Return and Enter are consumed, so the edit never handles them itself.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        kit::runUserAction([this] { emit searchRequested(); });
        return true;
    }
    const QString text = key->text();
    // Only key texts of one character are mapped. A character the map returns unchanged falls
    // through to the edit's own handling; a changed one is inserted upper case and the key is
    // swallowed, so a map from 'i' to 'ı' inserts 'I'.
    if (m_map && text.size() == 1) {
        const QChar mapped = m_map(text.front());
        if (mapped != text.front()) {
            m_edit->insert(QString(mapped).toUpper());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
