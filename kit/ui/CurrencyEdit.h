#pragma once

#include <QLineEdit>
#include <limits>

namespace kit {

// A money or quantity edit: shows its value with a display format ("#,###,##0.00" unless
// told otherwise, Turkish separators) and reads typed text in the same form.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    double value() const; // what the text says now (at most the maximum); 0 when it says nothing readable
    void setMaximum(double maximum); // a larger value typed reads, and shows once left, as the maximum
    void setValue(double value);
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);

    static double parse(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_displayFormat = QStringLiteral("#,###,##0.00");
    double m_maximum = std::numeric_limits<double>::max();
};

} // namespace kit
