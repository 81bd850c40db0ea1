/*
 * Builds Qt message boxes from a request. A shared helper sets the title, the plain text, the icon
 * and the font size. build then adds one push button per requested code, in code order, and tags
 * each button with its modal result as a dynamic property. The focus button leads the tab order
 * and becomes the default. Escape goes to Cancel, else No, else a lone button. Once the box has
 * closed, resultOf reads the property back from the clicked button, so the caller gets a modal
 * result without keeping the buttons.
 */
#include "kit/ui/MessageDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <vector>

namespace kit {

namespace {
// Property under which every button added here stores its modal result; modalResultOf reads it
// back.
constexpr const char* kResultProperty = "kelvarModalResult";

// Custom, and any value outside the listed cases, falls through to NoIcon.
QMessageBox::Icon iconOf(MsgDlgType type) {
    switch (type) {
    case MsgDlgType::Warning:
        return QMessageBox::Warning;
    case MsgDlgType::Error:
        return QMessageBox::Critical;
    case MsgDlgType::Information:
        return QMessageBox::Information;
    case MsgDlgType::Confirmation:
        return QMessageBox::Question;
    case MsgDlgType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

std::unique_ptr<QMessageBox> makeBox(const QString& title, const QString& text, QMessageBox::Icon icon,
                                     QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(owner);
    // An empty title falls back to the application's display name.
    box->setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
    box->setText(text);
    // Plain text, so a message that looks like markup is shown literally.
    box->setTextFormat(Qt::PlainText);
    box->setIcon(icon);
    QFont font = box->font();
    font.setPointSize(MessageDialog::kFontPointSize);
    box->setFont(font);
    return box;
}
} // namespace

std::unique_ptr<QMessageBox> MessageDialog::build(const MessageRequest& request, QWidget* owner) {
    auto box = makeBox(dialogTitle(request.type), request.text, iconOf(request.type), owner);
    std::vector<std::pair<MsgDlgBtn, QPushButton*>> buttons;
    // Looping over the codes rather than the request puts the buttons in code order, whatever
    // order the request gives, and adds each code at most once.
    for (int code = 0; code < kMsgDlgBtnCount; ++code) {
        const auto b = MsgDlgBtn(code);
        if (!request.buttons.contains(b)) continue;
        // One role for all keeps the buttons in their code order on every desktop style.
        QPushButton* button = box->addButton(buttonCaption(b), QMessageBox::ActionRole);
        button->setProperty(kResultProperty, kit::modalResultOf(b));
        buttons.emplace_back(b, button);
    }
    // No requested button: no default or escape button is set here.
    if (buttons.empty()) return box;

    auto find = [&](MsgDlgBtn b) -> QPushButton* {
        for (auto& [code, button] : buttons)
            if (code == b) return button;
        return nullptr;
    };
    // The requested button goes first in the tab order and has the focus; when it is not
    // in the dialog, the order stays as laid out and the first button has the focus.
    QPushButton* focused = find(request.focus);
    if (focused) {
        QWidget* previous = focused;
        // The rest keep their code order after the focused one; for example, Yes, No, Cancel with
        // focus on No gives the tab order No, Yes, Cancel.
        for (auto& [code, button] : buttons) {
            if (button == focused) continue;
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
    } else {
        focused = buttons.front().second;
    }
    box->setDefaultButton(focused);

    QPushButton* escape = find(MsgDlgBtn::Cancel);
    if (!escape) escape = find(MsgDlgBtn::No);
    // A box with a single button lets Esc press that button; with several buttons and no Cancel or
    // No, no escape button is set.
    if (!escape && buttons.size() == 1) escape = buttons.front().second;
    if (escape) box->setEscapeButton(escape);
    return box;
}

std::unique_ptr<QMessageBox> MessageDialog::buildSimple(const QString& title, const QString& text,
                                                        QMessageBox::Icon icon, QWidget* owner) {
    auto box = makeBox(title, text, icon, owner);
    QPushButton* ok = box->addButton(buttonCaption(MsgDlgBtn::OK), QMessageBox::AcceptRole);
    ok->setProperty(kResultProperty, ModalResult::Ok);
    // OK is both default and escape, so Enter and Esc both give ModalResult::Ok.
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

int MessageDialog::modalResultOf(const QAbstractButton* button) {
    // A null button (nothing clicked) or a button without the property gives Cancel.
    if (!button) return ModalResult::Cancel;
    const QVariant v = button->property(kResultProperty);
    return v.isValid() ? v.toInt() : ModalResult::Cancel;
}

int MessageDialog::resultOf(const QMessageBox& box) {
    return modalResultOf(box.clickedButton());
}

} // namespace kit
