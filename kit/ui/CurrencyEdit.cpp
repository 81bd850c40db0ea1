#include "kit/ui/CurrencyEdit.h"

#include "kit/data/NumberFormat.h"

#include <algorithm>

namespace kit {

CurrencyEdit::CurrencyEdit(QWidget* parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
}

double CurrencyEdit::parse(const QString& text) {
    // Only the number: a unit in the display format (" TL") and blanks are left out.
    QString plain;
    for (const QChar c : text)
        if (c.isDigit() || c == u'.' || c == u',' || c == u'-' || c == u'+') plain += c;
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
    return std::min(parse(text()), m_maximum);
}

void CurrencyEdit::setMaximum(double maximum) {
    m_maximum = maximum;
    if (parse(text()) > maximum) setValue(maximum);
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
