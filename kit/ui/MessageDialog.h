#pragma once

#include "kit/sys/MessageRequest.h"

#include <QMessageBox>
#include <memory>

class QWidget;

namespace kit {

// The Turkish message dialog: title, icon and buttons by the request, Turkish captions,
// the focused button first in the tab order, font size 15, centred on its owner.
class MessageDialog {
public:
    static constexpr int kFontPointSize = 15;

    // Builds the dialog without showing it; each button carries its modal result.
    static std::unique_ptr<QMessageBox> build(const MessageRequest& request, QWidget* owner);
    // A plain box with one "Tamam" button (no icon) or a box of the given icon.
    static std::unique_ptr<QMessageBox> buildSimple(const QString& title, const QString& text,
                                                    QMessageBox::Icon icon, QWidget* owner);
    // The modal result of a dialog after it closed; Cancel when no button was pressed.
    static int resultOf(const QMessageBox& box);
    static int modalResultOf(const QAbstractButton* button);
};

} // namespace kit
