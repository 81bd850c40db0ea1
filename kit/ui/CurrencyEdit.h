#pragma once

#include <QLineEdit>

namespace kit {

// A money or quantity edit: shows its value with a display format ("#,###,##0.00" unless
// told otherwise, Turkish separators) and reads typed text in the same form. What is typed
// is never cut or held to a range here: a window that limits the figure checks the text
// when it is confirmed and says so.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    double value() const; // what the text says now; 0 when it says nothing readable
    void setValue(double value);
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);

    static double parse(const QString& text);
    static bool readable(const QString& text); // a number in the forms parse() reads

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_displayFormat = QStringLiteral("#,###,##0.00");
};

} // namespace kit
