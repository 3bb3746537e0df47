#pragma once

#include "records/RegistroComun.h"

#include <QString>

#include <array>
#include <memory>

namespace db {
class Connection;
}

// The breed composition of one animal (its row of RazaAnimales): up to four
// breeds, each a fraction Num/Den. Breed n is index n-1 of the arrays. On
// the connection the object is built on (the default one is the open farm's).
class CAnimalRaza {
public:
    CAnimalRaza() = default;
    explicit CAnimalRaza(db::Connection& c);

    qint32 IDAnimal = 0;
    std::array<qint32, 4> IDRaza{};
    std::array<double, 4> Num{};
    std::array<double, 4> Den{};
    QString Modificado;
    QString Creado;
    QString GuidAnimalRaza;
    QString Error;

    // Breed n (1..4) by name: full name first, then short name; 0 when none.
    void setRaza(int n, const QString& nombre);
    QString Raza(int n) const;
    QString RazaCorta(int n) const;

    // True when the read ran (an animal without a row loads no breeds);
    // false when it failed (the handler told), the properties as they were.
    bool Init(qint32 idAnimal);
    // True once a read of this object has failed.
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    // Refuses animal numbers below 1.
    bool Guardar();

    // The one write of an animal's breed composition: its one row of
    // RazaAnimales updated in place, or added (GUID and stamps) when it has
    // none. Unset slots (negative, as a row with no breed loads) are stored
    // as "no breed", 0. On the caller's connection, in a savepoint; returns
    // the row's key. Throws db::Error.
    static qint64 Escribir(db::Connection& c, qint32 idAnimal, const std::array<double, 4>& idRaza,
                           const std::array<double, 4>& num, const std::array<double, 4>& den);
    // The same with the fractions as read elsewhere: an empty (Null) one
    // stays empty.
    static qint64 EscribirFracciones(db::Connection& c, qint32 idAnimal, const std::array<double, 4>& idRaza,
                                     const std::array<QVariant, 4>& num, const std::array<QVariant, 4>& den);

    // "50% A 25% B 25% C"; "-" when there is nothing to show.
    QString RazaAnimal(qint32 idAnimal);
    QString RazaPadre(qint32 idAnimal);
    QString RazaMadre(qint32 idAnimal);

private:
    std::shared_ptr<db::Connection> conexion() const;
    registro::Lectura m_lectura;
};
