#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace kit {

// A line edit that turns everything the user enters (typing, input methods, pasting,
// dropping) into upper case by Turkish rules: i -> İ, ı -> I. setText is left alone, so
// stored values are shown as they were saved.
class UpperLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit UpperLineEdit(QWidget* parent = nullptr);

    static QString toUpper(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void pasteFrom(QClipboard::Mode mode);
};

} // namespace kit
