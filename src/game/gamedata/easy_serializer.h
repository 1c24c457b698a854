#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The cipher of the table files: AES-256-CBC under a key and a vector derived from a password.
class EasySerializer {
public:
    /// `ASEKey` is the password: the setting `accessKey`.
    explicit EasySerializer(std::string_view ASEKey);

    std::string AESEncrypt256(std::string_view data) const;
    /// Nothing when the padding does not check out: a wrong password or a damaged file.
    std::optional<std::string> AESDecrypt256(std::string_view data) const;

private:
    std::string key_;
    std::string initialVector_;
};

}  // namespace game
