#include "kit/ui/TypedSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <limits>

namespace kit {

TypedSpinBox::TypedSpinBox(QWidget* parent)
    : QSpinBox(parent) {
    // Wide enough for anything a person types; the field's own range is m_minimum..m_maximum.
    QSpinBox::setRange(std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max());
    setValue(m_minimum);
}

void TypedSpinBox::setMinimum(int minimum) {
    setRange(minimum, std::max(minimum, m_maximum));
}

void TypedSpinBox::setMaximum(int maximum) {
    setRange(std::min(m_minimum, maximum), maximum);
}

void TypedSpinBox::setRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    // A value set earlier comes into the new range, as a spin box's would.
    if (value() < m_minimum || value() > m_maximum) setValue(std::clamp(value(), m_minimum, m_maximum));
}

void TypedSpinBox::stepBy(int steps) {
    const qint64 to = qint64(value()) + qint64(steps) * singleStep();
    setValue(int(std::clamp<qint64>(to, m_minimum, m_maximum)));
    selectAll();
}

QValidator::State TypedSpinBox::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

int TypedSpinBox::valueFromText(const QString& text) const {
    bool ok = false;
    const int typed = locale().toInt(text.trimmed(), &ok);
    return ok ? typed : value(); // a text that is no number leaves the value as it was
}

QAbstractSpinBox::StepEnabled TypedSpinBox::stepEnabled() const {
    StepEnabled enabled;
    if (value() > m_minimum) enabled |= StepDownEnabled;
    if (value() < m_maximum) enabled |= StepUpEnabled;
    return enabled;
}

// The base writes the value's text over what was typed here; the text stays as it is.
void TypedSpinBox::focusOutEvent(QFocusEvent* event) {
    lineEdit()->event(event);
    QWidget::focusOutEvent(event);
    emit editingFinished();
}

// Enter likewise leaves the text as typed (the base reads it back and writes it again).
void TypedSpinBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        selectAll();
        event->ignore();
        emit editingFinished();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

} // namespace kit
