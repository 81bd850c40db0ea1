#include "kit/ui/UpperLineEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace kit {

UpperLineEdit::UpperLineEdit(QWidget* parent)
    : QLineEdit(parent) {}

QString UpperLineEdit::toUpper(const QString& text) const {
    if (!m_turkish) return text.toUpper();
    static const QLocale turkish(QLocale::Turkish);
    return turkish.toUpper(text);
}

// Every way in hands QLineEdit the text already upper-cased, so its own insertion keeps
// the cursor, the selection and the undo history as for any other input.

void UpperLineEdit::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    const QString upper = toUpper(event->text());
    if (upper == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers(), upper, event->isAutoRepeat(),
                      quint16(event->count()), event->device());
    QLineEdit::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

void UpperLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString upper = toUpper(event->commitString());
    if (upper == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent changed(event->preeditString(), event->attributes());
    changed.setCommitString(upper, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

void UpperLineEdit::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasText() || toUpper(data->text()) == data->text()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData upper;
    upper.setText(toUpper(data->text()));
    QDropEvent changed(event->position(), event->possibleActions(), &upper, event->buttons(),
                       event->modifiers(), event->type());
    changed.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&changed);
    // The drag source reads the outcome (move or copy) from the event it sent.
    event->setDropAction(changed.dropAction());
    event->setAccepted(changed.isAccepted());
}

void UpperLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X11 selection.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void UpperLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The paste entry is the one wired to QLineEdit::paste; Qt 6.4 gives it no name to find
    // it by, and wires it by signature where later versions use a member pointer.
    for (QAction* action : menu->actions()) {
        const bool wired = disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
                           disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (wired) connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

void UpperLineEdit::pasteFrom(QClipboard::Mode mode) {
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (text.isEmpty() && !hasSelectedText()) return;
    insert(toUpper(text));
}

} // namespace kit
