#include "engine/services/system_language.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

struct Language {
    std::string_view name;
    std::string_view locale;
};

// clang-format off
constexpr Language kLanguages[] = {
    {"Afrikaans", "af"}, {"Arabic", "ar"}, {"Basque", "eu"}, {"Belarusian", "be"}, {"Bulgarian", "bg"},
    {"Catalan", "ca"}, {"Chinese", "zh"}, {"Czech", "cs"}, {"Danish", "da"}, {"Dutch", "nl"},
    {"English", "en"}, {"Estonian", "et"}, {"Faroese", "fo"}, {"Finnish", "fi"}, {"French", "fr"},
    {"German", "de"}, {"Greek", "el"}, {"Hebrew", "he"}, {"Hungarian", "hu"}, {"Icelandic", "is"},
    {"Indonesian", "id"}, {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"}, {"Latvian", "lv"},
    {"Lithuanian", "lt"}, {"Norwegian", "nb"}, {"Polish", "pl"}, {"Portuguese", "pt"}, {"Romanian", "ro"},
    {"Russian", "ru"}, {"SerboCroatian", "hr"}, {"Slovak", "sk"}, {"Slovenian", "sl"}, {"Spanish", "es"},
    {"Swedish", "sv"}, {"Thai", "th"}, {"Turkish", "tr"}, {"Ukrainian", "uk"}, {"Vietnamese", "vi"},
    {"ChineseSimplified", "zh_CN"}, {"ChineseTraditional", "zh_TW"}, {"Unknown", "und"},
};
// clang-format on
static_assert(std::size(kLanguages) == static_cast<std::size_t>(SystemLanguage::Unknown) + 1);

SystemLanguage FindBy(std::string_view Language::*field, std::string_view wanted) {
    const auto* found = std::ranges::find(kLanguages, wanted, field);
    return found != std::end(kLanguages) ? static_cast<SystemLanguage>(found - kLanguages) : SystemLanguage::Unknown;
}

}  // namespace

std::string LanguageName(SystemLanguage language) {
    const int number = static_cast<int>(language);
    return number >= 0 && number < std::ssize(kLanguages) ? std::string(kLanguages[number].name)
                                                          : std::to_string(number);
}

SystemLanguage LanguageFromName(std::string_view name) {
    return FindBy(&Language::name, name);
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    const SystemLanguage regional = FindBy(&Language::locale, locale.substr(0, locale.find_first_of(".@")));
    if (regional != SystemLanguage::Unknown) return regional;
    return FindBy(&Language::locale, locale.substr(0, locale.find_first_of("_.@")));
}

}  // namespace engine
