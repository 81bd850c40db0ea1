/*
 * Shows the platform's dialogs and file pickers through Qt widgets. Each one is parented to
 * owner(), which prefers the active modal dialog over the active window, so a box raised from
 * inside another dialog stacks above it. Message boxes come from MessageDialog's builders and run
 * modally with exec(). showMessage and showErrorReport beep before showing through playSound,
 * which ignores which sound is asked for.
 */
#include "kit/ui/WidgetPlatform.h"

#include "kit/ui/MessageDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

namespace kit {

QWidget* WidgetPlatform::owner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

int WidgetPlatform::showMessage(const MessageRequest& request) {
    auto box = MessageDialog::build(request, owner());
    // The sound plays after the box is built and before exec blocks, so it is heard as the box
    // appears.
    playSound(soundOf(request.type));
    box->exec();
    // MessageDialog::resultOf turns the finished box into the returned int once exec has returned.
    return MessageDialog::resultOf(*box);
}

bool WidgetPlatform::showConnectionAttempt(const QString& text, int attempt, int attempts) {
    auto box = MessageDialog::buildSimple(QString(), text, QMessageBox::NoIcon, owner());
    box->setInformativeText(QStringLiteral("Bağlantı denemesi %1 / %2").arg(attempt).arg(attempts));
    // Esc and "Vazgeç" give up the attempts still to come; "Tamam" goes on.
    QPushButton* vazgec = box->addButton(QStringLiteral("Vazgeç"), QMessageBox::RejectRole);
    vazgec->setObjectName(QStringLiteral("vazgec"));
    box->setEscapeButton(vazgec);
    box->exec();
    // Esc counts as a click on Vazgeç because it is the escape button, so it returns false;
    // closing the box any other way returns true.
    return box->clickedButton() != vazgec;
}

void WidgetPlatform::showWarningBox(const QString& text) {
    MessageDialog::buildSimple(dialogTitle(MsgDlgType::Warning), text, QMessageBox::Warning, owner())->exec();
}

void WidgetPlatform::showErrorReport(const QString& text) {
    auto box = MessageDialog::buildSimple(QString(), text, QMessageBox::Critical, owner());
    playSound(SystemSound::Hand);
    box->exec();
}

void WidgetPlatform::playSound(SystemSound) {
    QApplication::beep();
}

QString WidgetPlatform::saveFileName(const QString& caption, const QString& filter,
                                     const QString& suggestedName) {
    return QFileDialog::getSaveFileName(owner(), caption, suggestedName, filter);
}

QString WidgetPlatform::openFileName(const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(owner(), caption, QString(), filter);
}

bool WidgetPlatform::shellOpen(const QString& target) {
    const QFileInfo file(target);
    // An absolute path to an existing file opens as a local file, so characters such as '#' in its
    // name are not read as parts of a URL. Anything else, such as a web address without a scheme,
    // goes through fromUserInput, which guesses one.
    const QUrl url =
        file.isAbsolute() && file.exists() ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
    return QDesktopServices::openUrl(url);
}

} // namespace kit
