#pragma once

#include <QByteArray>

#include <array>

namespace db {

// The cipher derives its key from the passphrase and the file's salt on
// every keyed open (tens of ms). The same derivation done here once lets
// later opens of a file with that salt hand the cipher the key itself.
// The key opens the farm as the passphrase does: it is never logged or
// written, and is wiped when it leaves the cache or a RawKey ends.
namespace derived_keys {

// Salt length and key form of the cipher's version-3 files.
inline constexpr int kSaltBytes = 16;
inline constexpr int kKeyBytes = 32;
inline constexpr int kIterations = 64000;

// The key as the cipher takes it raw: x'<64 hex digits>'.
class RawKey {
public:
    RawKey() = default;
    ~RawKey();
    RawKey(const RawKey&) = delete;
    RawKey& operator=(const RawKey&) = delete;

    bool isSet() const { return m_set; }
    const char* data() const { return m_text.data(); }
    int size() const { return int(m_text.size()); }
    void setFromKey(const unsigned char* key);
    void copyFrom(const RawKey& other);
    void clear();

private:

    std::array<char, 2 * kKeyBytes + 3> m_text{};
    bool m_set = false;
};

// Fills `out` with the key for `passphrase` on a file whose first bytes
// are `salt`: from the cache (`*verified` true) or derived now (false,
// and not kept until remember() says the file took it). False when no
// raw key is to be tried.
bool lookUp(const QByteArray& passphrase, const QByteArray& salt, RawKey& out, bool* verified);
// `key`, derived for (passphrase, salt), opened a file: keep it.
void remember(const QByteArray& passphrase, const QByteArray& salt, const RawKey& key);
// A file with this salt changed its key: nothing cached opens it any more.
void forgetSalt(const QByteArray& salt);
// The cipher read a file with the passphrase but not with the key derived
// here: later opens go straight to the passphrase.
void disable();
// An empty cache, raw keys on again, as in a new process.
void reset();
// Derivations done here since the start (for tests).
int derivations();

}  // namespace derived_keys
}  // namespace db
