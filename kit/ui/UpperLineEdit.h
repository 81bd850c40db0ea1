#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace kit {

// A line edit that turns everything the user enters (typing, input methods, pasting,
// dropping) into upper case. By Turkish rules (i -> İ, ı -> I) for names and texts the
// server keeps with Turkish letters; by plain Unicode rules (i -> I) where the server keeps
// Latin capitals, as in user names, passwords and part codes (turkishCase false). setText
// is left alone, so stored values are shown as they were saved.
class UpperLineEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool turkishCase READ turkishCase WRITE setTurkishCase)
public:
    explicit UpperLineEdit(QWidget* parent = nullptr);

    bool turkishCase() const { return m_turkish; }
    void setTurkishCase(bool turkish) { m_turkish = turkish; }
    QString toUpper(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void pasteFrom(QClipboard::Mode mode);

    bool m_turkish = true;
};

} // namespace kit
