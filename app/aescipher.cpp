/*
 * Encrypts or decrypts single blocks with OpenSSL's AES in ECB mode. setKey has to succeed first;
 * both block methods then go through run, which picks the cipher by the stored key length and
 * builds a new context per call, so only the key carries over.
 */
#include "app/aescipher.h"

#include <cstring>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {
struct CtxFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

const EVP_CIPHER *ecbFor(int keyLength)
{
    switch (keyLength) {
    case 16:
        return EVP_aes_128_ecb();
    case 24:
        return EVP_aes_192_ecb();
    case 32:
        return EVP_aes_256_ecb();
    default:
        return nullptr;
    }
}
} // namespace

AesCipher::~AesCipher()
{
    OPENSSL_cleanse(m_key, sizeof m_key);
}

bool AesCipher::setKey(int keyLength, const uint8_t *key)
{
    // The old key goes first, so a rejected new one leaves length 0, for which run finds no cipher
    // and fails.
    OPENSSL_cleanse(m_key, sizeof m_key);
    m_keyLength = 0;
    m_rounds = 0;
    if (!key || !ecbFor(keyLength))
        return false;
    std::memcpy(m_key, key, std::size_t(keyLength));
    m_keyLength = keyLength;
    // 16 bytes give 16 / 4 + 6 = 10 rounds, 24 give 12 and 32 give 14.
    m_rounds = keyLength / 4 + 6;
    return true;
}

bool AesCipher::encryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const
{
    return run(true, in, out);
}

bool AesCipher::decryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const
{
    return run(false, in, out);
}

bool AesCipher::run(bool encrypt, const uint8_t *in, uint8_t *out) const
{
    const EVP_CIPHER *cipher = ecbFor(m_keyLength);
    if (!cipher || !in || !out)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, m_key, nullptr, encrypt ? 1 : 0) != 1)
        return false;
    // With padding on, a decrypting update holds back the last block, and written would be 0
    // instead of 16.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    uint8_t block[kBlockSize];
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), block, &written, in, int(kBlockSize)) != 1 || written != int(kBlockSize))
        return false;
    std::memcpy(out, block, kBlockSize);
    OPENSSL_cleanse(block, sizeof block);
    return true;
}
