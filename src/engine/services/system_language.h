#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Saves and tables hold a language as its number here.
// clang-format off
enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
    Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
    ChineseSimplified, ChineseTraditional, Unknown,
};
// clang-format on

/// The English name, such as "Korean". A number that is no language is named by its digits.
std::string LanguageName(SystemLanguage language);
SystemLanguage LanguageFromName(std::string_view name);
/// From a locale such as "ko_KR.UTF-8".
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace engine
