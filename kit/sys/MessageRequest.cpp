/*
 * Translates the dialog enums into what a dialog shows and returns: the platform's modal result
 * number for a button, the Turkish title and caption strings, and the system sound for a dialog
 * type. Each function switches over every enumerator, with a neutral fallback after the switch for
 * values outside them.
 */
#include "kit/sys/MessageRequest.h"

namespace kit {

// Button codes and modal results are numbered differently: MsgDlgBtn::Yes is 0 but maps to 6, and
// OK is 2 but maps to 1.
int modalResultOf(MsgDlgBtn button) {
    switch (button) {
    case MsgDlgBtn::Yes:
        return ModalResult::Yes;
    case MsgDlgBtn::No:
        return ModalResult::No;
    case MsgDlgBtn::OK:
        return ModalResult::Ok;
    case MsgDlgBtn::Cancel:
        return ModalResult::Cancel;
    case MsgDlgBtn::Abort:
        return ModalResult::Abort;
    case MsgDlgBtn::Retry:
        return ModalResult::Retry;
    case MsgDlgBtn::Ignore:
        return ModalResult::Ignore;
    case MsgDlgBtn::All:
        return ModalResult::All;
    case MsgDlgBtn::NoToAll:
        return ModalResult::NoToAll;
    case MsgDlgBtn::YesToAll:
        return ModalResult::YesToAll;
    case MsgDlgBtn::Help:
        return ModalResult::Help;
    case MsgDlgBtn::Close:
        return ModalResult::Close;
    }
    // Reached only for a value cast from an int outside the enumerators, such as MsgDlgBtn(12).
    return ModalResult::None;
}

QString dialogTitle(MsgDlgType type) {
    switch (type) {
    case MsgDlgType::Warning:
        return QStringLiteral("Uyarı");
    case MsgDlgType::Error:
        return QStringLiteral("Hata");
    case MsgDlgType::Information:
        return QStringLiteral("Bilgi");
    case MsgDlgType::Confirmation:
        return QStringLiteral("Soru");
    case MsgDlgType::Custom:
        break;
    }
    // Custom breaks out to here, so it and any value outside the enumerators get an empty title.
    return {};
}

QString buttonCaption(MsgDlgBtn button) {
    switch (button) {
    case MsgDlgBtn::Yes:
        return QStringLiteral("Evet");
    case MsgDlgBtn::No:
        return QStringLiteral("Hayır");
    case MsgDlgBtn::OK:
        return QStringLiteral("Tamam");
    case MsgDlgBtn::Cancel:
        return QStringLiteral("Vazgeç");
    case MsgDlgBtn::Abort:
        return QStringLiteral("İptal");
    case MsgDlgBtn::Retry:
        return QStringLiteral("Tekrar");
    case MsgDlgBtn::Ignore:
        return QStringLiteral("Atla");
    case MsgDlgBtn::NoToAll:
        return QStringLiteral("Tümüne Hayır");
    case MsgDlgBtn::YesToAll:
        return QStringLiteral("Tümüne Evet");
    case MsgDlgBtn::Help:
        return QStringLiteral("Yardım");
    // These two keep the platform's own captions.
    case MsgDlgBtn::All:
        // The ampersand marks the mnemonic letter, as in the platform's own captions.
        return QStringLiteral("&All");
    case MsgDlgBtn::Close:
        return QStringLiteral("&Close");
    }
    return {};
}

SystemSound soundOf(MsgDlgType type) {
    switch (type) {
    case MsgDlgType::Warning:
        return SystemSound::Exclamation;
    case MsgDlgType::Error:
        return SystemSound::Hand;
    case MsgDlgType::Information:
        return SystemSound::Asterisk;
    case MsgDlgType::Confirmation:
        return SystemSound::Question;
    case MsgDlgType::Custom:
        break;
    }
    // Custom dialogs and unlisted values play the default sound.
    return SystemSound::Default;
}

} // namespace kit
