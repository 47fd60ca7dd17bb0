#pragma once

#include <cstddef>
#include <cstdint>

// The AES block cipher (FIPS-197) on single 16-byte blocks, with a 16-, 24-
// or 32-byte key. No chaining and no padding: callers form their own blocks.
// One object per use, on the stack.
class AesCipher
{
public:
    static constexpr std::size_t kBlockSize = 16;

    AesCipher() = default;
    ~AesCipher();
    AesCipher(const AesCipher &) = delete;
    AesCipher &operator=(const AesCipher &) = delete;

    // False (and no key) for a length other than 16, 24 or 32 or a null key.
    bool setKey(int keyLength, const uint8_t *key);
    int rounds() const { return m_rounds; }

    // False when no key is set or the cipher library fails; out is then untouched.
    bool encryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;
    bool decryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;

private:
    bool run(bool encrypt, const uint8_t *in, uint8_t *out) const;

    int m_keyLength = 0;
    int m_rounds = 0;
    uint8_t m_key[32] = {};
};
