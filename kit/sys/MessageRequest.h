#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>

namespace kit {

// Dialog types by their codes.
enum class MsgDlgType { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Dialog buttons by their codes; also the order in which a dialog lays them out.
enum class MsgDlgBtn {
    Yes = 0,
    No = 1,
    OK = 2,
    Cancel = 3,
    Abort = 4,
    Retry = 5,
    Ignore = 6,
    All = 7,
    NoToAll = 8,
    YesToAll = 9,
    Help = 10,
    Close = 11,
};
inline constexpr int kMsgDlgBtnCount = 12;

// A set of dialog buttons.
class MsgDlgButtons {
public:
    constexpr MsgDlgButtons() = default;
    constexpr MsgDlgButtons(std::initializer_list<MsgDlgBtn> buttons) {
        for (MsgDlgBtn b : buttons)
            m_bits |= bit(b);
    }
    constexpr bool contains(MsgDlgBtn b) const { return (m_bits & bit(b)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr bool operator==(const MsgDlgButtons&) const = default;

private:
    static constexpr std::uint32_t bit(MsgDlgBtn b) { return std::uint32_t(1) << int(b); }
    std::uint32_t m_bits = 0;
};

// Modal results of a dialog, in the platform's numbering (callers compare with 6 and 7).
namespace ModalResult {
inline constexpr int None = 0;
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
inline constexpr int Close = 8;
inline constexpr int Help = 9;
inline constexpr int All = 12;
inline constexpr int NoToAll = 13;
inline constexpr int YesToAll = 14;
} // namespace ModalResult

int modalResultOf(MsgDlgBtn button);
QString dialogTitle(MsgDlgType type);    // "Uyarı", "Hata", "Bilgi", "Soru"; empty for Custom
QString buttonCaption(MsgDlgBtn button); // "Evet", "Hayır", "Tamam", ...

// Everything a message dialog shows.
struct MessageRequest {
    QString text;
    MsgDlgType type = MsgDlgType::Information;
    MsgDlgButtons buttons{MsgDlgBtn::OK};
    MsgDlgBtn focus = MsgDlgBtn::OK;
};

// System sounds played with dialogs.
enum class SystemSound { Exclamation, Hand, Asterisk, Question, Default };
SystemSound soundOf(MsgDlgType type);

} // namespace kit
