#include "game/dungeon/dialogue/dialog_text_print.h"

#include "engine/ui/label.h"
#include "engine/ui/text/utf8.h"

namespace game {
namespace {

constexpr float kLetterTime = 0.1f;
constexpr float kHurriedLetterTime = 0.005f;

/// Breaks the rows beforehand, so that no word jumps to the next one while it is typed.
std::u32string WithRowBreaks(std::u32string page, const Label& label) {
    std::size_t rowStart = 0;
    for (std::size_t space = page.find(U' '); space != page.npos; space = page.find(U' ', space + 1)) {
        const std::size_t wordEnd = std::min(page.find(U' ', space + 1), page.size());
        if (label.Measure(EncodeUtf8(page.substr(rowStart, wordEnd - rowStart))) <= label.GetRect().Width()) continue;
        page[space] = U'\n';
        rowStart = space + 1;
    }
    return page;
}

}  // namespace

REGISTER_TYPE(DialogTextPrint, Component)

void DialogTextPrint::Print(const std::string& message, bool waitAfterLastPage, std::function<void()> onComplete) {
    StopAllRoutines();
    touchMark->SetActive(false);
    StartRoutine(PrintRoutine(DecodeUtf8(message), waitAfterLastPage, std::move(onComplete)));
}

Routine DialogTextPrint::PrintRoutine(std::u32string message, bool waitAfterLastPage,
                                      std::function<void()> onComplete) {
    for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find(U'/', start), message.size());
        co_await TypeRoutine(WithRowBreaks(message.substr(start, end - start), *GetComponent<Label>()));
        if (end < message.size() || waitAfterLastPage) co_await WaitForPressRoutine();
        start = end + 1;
    }
    if (onComplete) onComplete();
}

Routine DialogTextPrint::TypeRoutine(std::u32string page) {
    isPressed_ = false;
    for (std::size_t typed = 0; typed <= page.size(); ++typed) {
        GetComponent<Label>()->SetText(EncodeUtf8(page.substr(0, typed)));
        co_await WaitRealSeconds(isPressed_ ? kHurriedLetterTime : kLetterTime);
    }
}

Routine DialogTextPrint::WaitForPressRoutine() {
    isPressed_ = false;
    touchMark->SetActive(true);
    co_await WaitUntil([this] { return isPressed_; });
    touchMark->SetActive(false);
}

}  // namespace game
