#include "kit/ui/CurrencyEdit.h"

#include "kit/data/NumberFormat.h"

#include <QRegularExpression>

namespace kit {

CurrencyEdit::CurrencyEdit(QWidget* parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
}

bool CurrencyEdit::readable(const QString& text) {
    // Digits and separators, with the display format's unit or a percent sign around them.
    static const QRegularExpression number(QStringLiteral("^\\s*%?\\s*[+-]?[0-9][0-9.,]*\\s*(%|TL)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return number.match(text).hasMatch();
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

// What was typed shows in the display format once the edit is left, when it is a number;
// anything else stays as typed for the window to refuse.
void CurrencyEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!isReadOnly() && readable(text())) setValue(value());
}

} // namespace kit
