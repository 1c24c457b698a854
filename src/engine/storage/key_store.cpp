/*
 * Encrypts small secrets with one random key, made when first needed and kept in the data folder.
 * Protect seals the secret and encodes it as base64; Recover undoes both steps in reverse order.
 */
#include "engine/storage/key_store.h"

#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "engine/storage/files.h"

namespace engine {

KeyStore::KeyStore(const std::filesystem::path& dataFolder) : keyFile_(dataFolder / "device.key") {}

std::string KeyStore::Protect(std::string_view secret) const {
    auto key = StoredKey();
    if (!key) {
        key = SecureRandomBytes(kAesKeySize);
        ReplaceFile(keyFile_, *key, FileAccess::OwnerOnly);
    }
    return ToBase64(Seal(secret, *key));
}

std::optional<std::string> KeyStore::Recover(std::string_view protectedText) const {
    const auto key = StoredKey();
    const auto sealed = FromBase64(protectedText);
    return key && sealed ? Unseal(*sealed, *key) : std::nullopt;
}

std::optional<std::string> KeyStore::StoredKey() const {
    auto key = ReadWholeFile(keyFile_);
    // A key file of any other length counts as no key, so Protect writes a new one over it.
    return key && key->size() == kAesKeySize ? key : std::nullopt;
}

}  // namespace engine
