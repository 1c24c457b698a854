/*
 * Wraps OpenSSL for digests, password stretching, random bytes and AES-256. `Cipher` carries one
 * message through one context, and the functions at the end choose its mode, its vector and the
 * layout of the result. Deciphering that fails its check returns nothing, while wrong key or
 * vector sizes and refused library calls throw.
 */
#include "engine/storage/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

// Also the vector length that GCM expects by default, which `Cipher` checks against. Together with
// the tag size it fixes the layout of sealed data, so changing either makes existing data
// unreadable.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::size_t kStretchedSize = 32;
// Part of the result: another count gives other bytes for the same password and salt, and
// stretched passwords already kept would no longer match.
constexpr int kStretchRounds = 200'000;

const unsigned char* Raw(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}
unsigned char* Writable(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

void Require(bool succeeded) {
    if (!succeeded) throw std::runtime_error("the cipher library refused an operation");
}

std::string Digest(const EVP_MD* algorithm, std::string_view bytes) {
    // The algorithm sets the length: 20 bytes for SHA-1 and 32 for SHA-256.
    std::string digest(static_cast<std::size_t>(EVP_MD_get_size(algorithm)), '\0');
    Require(EVP_Digest(bytes.data(), bytes.size(), Writable(digest), nullptr, algorithm, nullptr) == 1);
    return digest;
}

// Good for one message. With GCM, `Tag` has to follow `Run` when encrypting, and `ExpectTag` has
// to precede it when decrypting.
class Cipher {
public:
    enum class Direction { Decrypt, Encrypt };

    Cipher(const EVP_CIPHER* mode, Direction direction, std::string_view key, std::string_view vector) {
        // OpenSSL gets bare pointers without lengths and would read past the end of a short key or
        // vector.
        if (key.size() != kAesKeySize || vector.size() != static_cast<std::size_t>(EVP_CIPHER_get_iv_length(mode))) {
            throw std::invalid_argument("a cipher key or vector has the wrong size");
        }
        Require(context_ && EVP_CipherInit_ex(context_.get(), mode, nullptr, Raw(key), Raw(vector),
                                              direction == Direction::Encrypt) == 1);
    }

    std::optional<std::string> Run(std::string_view input) {
        // Padding in CBC adds 1 to 16 bytes, so 16 bytes of input become 32; the spare block makes
        // room for that.
        std::string output(input.size() + kAesBlockSize, '\0');
        int head = 0;
        int tail = 0;
        // The final call checks the padding in CBC and the tag in GCM. Bytes deciphered before it
        // are unverified, so a failure discards them all.
        if (EVP_CipherUpdate(context_.get(), Writable(output), &head, Raw(input), static_cast<int>(input.size())) !=
                1 ||
            EVP_CipherFinal_ex(context_.get(), Writable(output) + head, &tail) != 1) {
            return std::nullopt;
        }
        output.resize(static_cast<std::size_t>(head) + static_cast<std::size_t>(tail));
        return output;
    }

    std::string Tag() {
        std::string tag(kTagSize, '\0');
        Require(EVP_CIPHER_CTX_ctrl(context_.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1);
        return tag;
    }

    // Taken by value because the library wants a pointer to writable bytes.
    void ExpectTag(std::string tag) {
        Require(EVP_CIPHER_CTX_ctrl(context_.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1);
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context_{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

}  // namespace

std::string Sha1(std::string_view bytes) {
    return Digest(EVP_sha1(), bytes);
}

std::string Sha256(std::string_view bytes) {
    return Digest(EVP_sha256(), bytes);
}

// The same password and salt give the same bytes, so the salt must be kept to check a password
// later.
std::string StretchPassword(std::string_view password, std::string_view salt) {
    std::string stretched(kStretchedSize, '\0');
    Require(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Raw(salt),
                              static_cast<int>(salt.size()), kStretchRounds, EVP_sha256(),
                              static_cast<int>(stretched.size()), Writable(stretched)) == 1);
    return stretched;
}

std::string SecureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    Require(RAND_bytes(Writable(bytes), static_cast<int>(count)) == 1);
    return bytes;
}

bool SecretsEqual(std::string_view first, std::string_view second) {
    // The sizes go first because the comparison reads the same number of bytes from both.
    return first.size() == second.size() && CRYPTO_memcmp(first.data(), second.data(), first.size()) == 0;
}

std::string AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view initialVector) {
    // The vector is not part of the result, so the caller has to keep it for deciphering. Should
    // the library fail, `value` throws.
    return Cipher(EVP_aes_256_cbc(), Cipher::Direction::Encrypt, key, initialVector).Run(plain).value();
}

std::optional<std::string> AesCbcDecrypt(std::string_view cipher, std::string_view key,
                                         std::string_view initialVector) {
    return Cipher(EVP_aes_256_cbc(), Cipher::Direction::Decrypt, key, initialVector).Run(cipher);
}

std::string Seal(std::string_view plain, std::string_view key) {
    const std::string nonce = SecureRandomBytes(kNonceSize);
    Cipher cipher(EVP_aes_256_gcm(), Cipher::Direction::Encrypt, key, nonce);
    const std::string body = cipher.Run(plain).value();
    // The tag exists only once `Run` has finished. The result is nonce, tag and body, 28 bytes
    // longer than `plain`: 5 bytes become 33. The fresh nonce makes two sealings of one text
    // differ.
    return nonce + cipher.Tag() + body;
}

std::optional<std::string> Unseal(std::string_view sealed, std::string_view key) {
    // Guards the slices below; exactly 28 bytes stand for an empty text, whose tag is still
    // checked.
    if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    Cipher cipher(EVP_aes_256_gcm(), Cipher::Direction::Decrypt, key, sealed.substr(0, kNonceSize));
    // Must come before `Run`, whose final step compares this tag with the one it computes.
    cipher.ExpectTag(std::string(sealed.substr(kNonceSize, kTagSize)));
    return cipher.Run(sealed.substr(kNonceSize + kTagSize));
}

}  // namespace engine
