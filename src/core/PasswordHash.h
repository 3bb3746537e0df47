#pragma once

#include <QString>

// Passwords of in-system users and section passwords are stored as salted,
// slow hashes: "pbkdf2-sha256$<iterations>$<salt b64>$<hash b64>"
// (PBKDF2-HMAC-SHA256 of the UTF-8 password, 16 random bytes of salt, 32 bytes
// of hash). The same text travels with synchronised rows, so every copy of the
// program verifies it alike. Rows written before hashing hold the plain
// password: esHash() tells them apart so the next save can upgrade them.
namespace PasswordHash {

constexpr int kIteracionesPorDefecto = 120000;
// A stored text asking for more is refused: it would stall a login.
constexpr int kIteracionesMaximas = 5000000;

// A new stored form; "" only when the system cannot give random bytes.
QString Crear(const QString& password, int iteraciones = kIteracionesPorDefecto);

// True when the password matches the stored form. A stored text that is no
// hash is compared as text (exactly, case counting), in constant time too; callers
// that refuse an unset password test for "" themselves.
bool Verificar(const QString& password, const QString& almacenado);

// True when the text has the stored form (well formed, not just the prefix).
bool esHash(const QString& texto);

// True when the stored text should be rewritten on the next save (plain text
// or fewer iterations than the current default).
bool NecesitaActualizar(const QString& almacenado);

}  // namespace PasswordHash
