#pragma once

#include <QSpinBox>

namespace kit {

// A whole-number spin box that keeps what is typed. A plain QSpinBox drops a key that would
// leave its range (5000 typed into 1..1000 reads 500), ignores letters and writes its last
// value over the text when the focus leaves; this one takes any text as typed, so the window
// can check it when it is confirmed and say what the field takes. Its range holds only the
// spin buttons and the arrow keys. value() is the last number typed or set.
class TypedSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit TypedSpinBox(QWidget* parent = nullptr);

    // The range the field takes; these hide QSpinBox's own so that the typing is not held
    // to it.
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setRange(int minimum, int maximum);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    int valueFromText(const QString& text) const override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_minimum = 0;
    int m_maximum = 99;
};

} // namespace kit
