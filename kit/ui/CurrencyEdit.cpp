#include "kit/ui/CurrencyEdit.h"

#include "kit/data/NumberFormat.h"

namespace kit {

CurrencyEdit::CurrencyEdit(QWidget* parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
}

double CurrencyEdit::parse(const QString& text) {
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(' '));
    if (plain.contains(NumberFormat::kDecimalSeparator)) {
        plain.remove(NumberFormat::kThousandsSeparator);
        plain.replace(NumberFormat::kDecimalSeparator, u'.');
    } else if (plain.count(QLatin1Char('.')) > 1 ||
               (plain.contains(QLatin1Char('.')) &&
                plain.size() - plain.lastIndexOf(QLatin1Char('.')) == 4)) {
        plain.remove(QLatin1Char('.')); // "1.234" or "1.234.567": thousands
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0.0;
}

double CurrencyEdit::value() const {
    return parse(text());
}

void CurrencyEdit::setValue(double value) {
    setText(NumberFormat::format(value, m_displayFormat));
}

void CurrencyEdit::setDisplayFormat(const QString& format) {
    const double current = value();
    m_displayFormat = format;
    setValue(current);
}

// What was typed shows in the display format once the edit is left.
void CurrencyEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!isReadOnly()) setValue(value());
}

} // namespace kit
