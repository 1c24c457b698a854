/*
 * Derives an AES key and vector from the password once, in the constructor, and both cipher
 * methods then use that stored pair.
 */
#include "game/gamedata/easy_serializer.h"

#include "engine/base/utf16.h"
#include "engine/storage/crypto.h"

namespace game {
namespace {

constexpr int kBaseRounds = 99;
constexpr std::size_t kHalfBlock = engine::kAesBlockSize / 2;

}  // namespace

// Every table file in existence depends on this derivation, the vector's overlap with the key included.
EasySerializer::EasySerializer(std::string_view ASEKey) {
    // The length counts UTF-16 units, not bytes: a character of three UTF-8 bytes may add just
    // one.
    const std::string salt = std::to_string(engine::Utf16Length(ASEKey));
    std::string base = std::string(ASEKey) + salt;
    for (int round = 0; round < kBaseRounds; ++round) base = engine::Sha1(base);

    // One SHA-1 digest is 20 bytes and an AES-256 key is 32, so two are joined and cut.
    key_ = (engine::Sha1(base) + engine::Sha1("1" + base)).substr(0, engine::kAesKeySize);
    initialVector_ = key_.substr(kHalfBlock, kHalfBlock) + engine::Sha1("2" + base).substr(0, kHalfBlock);
}

std::string EasySerializer::AESEncrypt256(std::string_view data) const {
    return engine::AesCbcEncrypt(data, key_, initialVector_);
}

std::optional<std::string> EasySerializer::AESDecrypt256(std::string_view data) const {
    return engine::AesCbcDecrypt(data, key_, initialVector_);
}

}  // namespace game
