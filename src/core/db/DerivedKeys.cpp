/*
 * Runs the passphrase through PBKDF2 once and keeps the resulting raw keys in a small list shared
 * by the whole process and guarded by one mutex. lookUp() answers from that list or derives a key,
 * which enters the list only when the caller passes it to remember() after a file has opened with
 * it. forgetSalt() drops the entries of a rekeyed file, while disable() empties the list and turns
 * both lookUp() and remember() into no-ops until reset().
 */
#include "DerivedKeys.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

namespace db::derived_keys {

namespace {

// A program opens one farm and its copies (a copy keeps the salt); a few
// entries cover the farm, the template and a file being compared.
constexpr std::size_t kEntries = 4;

struct Entry {
    std::vector<unsigned char> pass;
    QByteArray salt;
    RawKey key;

    // Not copyable, so the passphrase buffer and the key exist once per entry and the destructor
    // wipes them.
    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { OPENSSL_cleanse(pass.data(), pass.size()); }

    // The lengths are compared first, since CRYPTO_memcmp reads the same number of bytes from both
    // sides.
    bool matches(const QByteArray& p, const QByteArray& s) const
    {
        return salt == s && pass.size() == std::size_t(p.size()) &&
               CRYPTO_memcmp(pass.data(), p.constData(), pass.size()) == 0;
    }
};

struct Cache {
    std::mutex lock;
    std::list<Entry> entries;  // most recently used first
    bool off = false;
};

Cache& cache()
{
    static Cache c;
    return c;
}

std::atomic<int> g_derivations{0};

bool usable(const QByteArray& passphrase, const QByteArray& salt)
{
    return !passphrase.isEmpty() && salt.size() == kSaltBytes;
}

}  // namespace

RawKey::~RawKey()
{
    clear();
}

void RawKey::clear()
{
    // A plain memset before the end of an object's life may be optimised away; OPENSSL_cleanse is
    // not.
    OPENSSL_cleanse(m_text.data(), m_text.size());
    m_set = false;
}

void RawKey::setFromKey(const unsigned char* key)
{
    static const char digits[] = "0123456789ABCDEF";
    m_text[0] = 'x';
    m_text[1] = '\'';
    for (int i = 0; i < kKeyBytes; ++i) {
        // High half first: a first byte of 0x3A puts '3' at position 2 and 'A' at position 3,
        // after the x' prefix.
        m_text[2 + 2 * i] = digits[key[i] >> 4];
        m_text[3 + 2 * i] = digits[key[i] & 0x0f];
    }
    m_text[m_text.size() - 1] = '\'';
    m_set = true;
}

void RawKey::copyFrom(const RawKey& other)
{
    m_text = other.m_text;
    m_set = other.m_set;
}

bool lookUp(const QByteArray& passphrase, const QByteArray& salt, RawKey& out, bool* verified)
{
    out.clear();
    *verified = false;
    if (!usable(passphrase, salt))
        return false;
    {
        Cache& c = cache();
        std::lock_guard g(c.lock);
        if (c.off)
            return false;
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
            if (it->matches(passphrase, salt)) {
                // splice relinks the node without copying it, so `it` stays valid for the read
                // below.
                c.entries.splice(c.entries.begin(), c.entries, it);
                out.copyFrom(it->key);
                *verified = true;
                return true;
            }
        }
    }
    // Outside the lock: another thread's open need not wait for this one.
    unsigned char key[kKeyBytes];
    const bool ok = PKCS5_PBKDF2_HMAC_SHA1(passphrase.constData(), passphrase.size(),
                                           reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                                           kIterations, kKeyBytes, key) == 1;
    if (ok) {
        ++g_derivations;
        out.setFromKey(key);
    }
    OPENSSL_cleanse(key, sizeof key);
    return ok;
}

void remember(const QByteArray& passphrase, const QByteArray& salt, const RawKey& key)
{
    if (!usable(passphrase, salt) || !key.isSet())
        return;
    Cache& c = cache();
    std::lock_guard g(c.lock);
    if (c.off)
        return;
    for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
        if (it->matches(passphrase, salt)) {
            c.entries.splice(c.entries.begin(), c.entries, it);
            return;
        }
    }
    // Built in place because an Entry cannot be copied. With four entries held, a fifth pushes out
    // the one least recently used, and its destructors wipe it.
    c.entries.emplace_front();
    Entry& e = c.entries.front();
    e.pass.assign(passphrase.constData(), passphrase.constData() + passphrase.size());
    e.salt = salt;
    e.key.copyFrom(key);
    while (c.entries.size() > kEntries)
        c.entries.pop_back();
}

void forgetSalt(const QByteArray& salt)
{
    Cache& c = cache();
    std::lock_guard g(c.lock);
    c.entries.remove_if([&](const Entry& e) { return e.salt == salt; });
}

void disable()
{
    Cache& c = cache();
    std::lock_guard g(c.lock);
    // Set under the lock, so a derivation still running in another thread is refused when it
    // reaches remember().
    c.off = true;
    c.entries.clear();
}

void reset()
{
    Cache& c = cache();
    std::lock_guard g(c.lock);
    c.off = false;
    c.entries.clear();
}

int derivations()
{
    return g_derivations.load();
}

}  // namespace db::derived_keys
