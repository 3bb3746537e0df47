/*
 * Turns passwords into salted PBKDF2 texts and checks a typed password against a stored one. Crear
 * draws a salt, derives the hash and joins the fields with "$". Everything that reads a stored
 * text goes through separar, so one parser decides what counts as a hash. Verificar derives again
 * with the salt and iterations found in the text, so rows keep verifying when the default count
 * changes.
 */
#include "PasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace PasswordHash {

namespace {

const QLatin1String kPrefijo("pbkdf2-sha256");
constexpr int kBytesSal = 16;
constexpr int kBytesHash = 32;

struct Partes {
    int iteraciones = 0;
    QByteArray sal;
    QByteArray hash;
};

// On refusal p may already hold the iteration count, so callers use it only after true.
bool separar(const QString& texto, Partes& p)
{
    const QStringList c = texto.split(QLatin1Char('$'));
    if (c.size() != 4 || c[0] != kPrefijo)
        return false;
    bool ok = false;
    p.iteraciones = c[1].toInt(&ok);
    if (!ok || p.iteraciones < 1 || p.iteraciones > kIteracionesMaximas)
        return false;
    auto sal = QByteArray::fromBase64Encoding(c[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    auto hash = QByteArray::fromBase64Encoding(c[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A salt of 8 bytes or more is accepted, though Crear writes 16; the hash must have exactly
    // the length derivar produces.
    if (!sal || !hash || sal.decoded.size() < 8 || hash.decoded.size() != kBytesHash)
        return false;
    p.sal = sal.decoded;
    p.hash = hash.decoded;
    return true;
}

QByteArray derivar(const QString& password, const QByteArray& sal, int iteraciones)
{
    const QByteArray clave = password.toUtf8();
    QByteArray out(kBytesHash, Qt::Uninitialized);
    // OpenSSL answers 1 for success; an empty array is the failure signal that both callers test.
    if (PKCS5_PBKDF2_HMAC(clave.constData(), int(clave.size()),
                          reinterpret_cast<const unsigned char*>(sal.constData()), int(sal.size()), iteraciones,
                          EVP_sha256(), kBytesHash, reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

bool igualesTiempoConstante(const QByteArray& a, const QByteArray& b)
{
    // CRYPTO_memcmp takes a single length, so different sizes must be settled before it.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

}  // namespace

QString Crear(const QString& password, int iteraciones)
{
    // Above the maximum, separar would refuse the text just made; 0 or less becomes 1.
    iteraciones = qBound(1, iteraciones, kIteracionesMaximas);
    QByteArray sal(kBytesSal, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kBytesSal) != 1)
        return {};
    const QByteArray hash = derivar(password, sal, iteraciones);
    if (hash.isEmpty())
        return {};
    // Base64 has no "$", so splitting the text gives back exactly four fields.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kPrefijo)
        .arg(iteraciones)
        .arg(QString::fromLatin1(sal.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool Verificar(const QString& password, const QString& almacenado)
{
    Partes p;
    if (separar(almacenado, p)) {
        const QByteArray calculado = derivar(password, p.sal, p.iteraciones);
        return !calculado.isEmpty() && igualesTiempoConstante(calculado, p.hash);
    }
    // A row in the clear: exact text, as it was always compared.
    return igualesTiempoConstante(password.toUtf8(), almacenado.toUtf8());
}

bool esHash(const QString& texto)
{
    Partes p;
    return separar(texto, p);
}

bool NecesitaActualizar(const QString& almacenado)
{
    Partes p;
    // A plain text needs rewriting, but an empty one holds no password to hash.
    if (!separar(almacenado, p))
        return !almacenado.isEmpty();
    return p.iteraciones < kIteracionesPorDefecto;
}

}  // namespace PasswordHash

