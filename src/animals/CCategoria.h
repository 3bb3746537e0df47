#pragma once

#include <QDate>
#include <QString>

// The category of one animal at a date: unweaned young, two growth stages
// and two adult classes, for each sex (Categorias 1..10, odd female). The
// three calculations differ on purpose; see the .cpp.
class CCategoria {
public:
    qint32 IDAnimal() const { return m_idAnimal; }
    void setIDAnimal(qint32 v) { m_idAnimal = v; }
    // -1 female, 0 male.
    qint16 Sexo() const { return m_sexo; }
    void setSexo(qint32 v) { m_sexo = qint16(v); }

    // The category number at the date (0 when none); sets IDAnimal and Sexo.
    qint32 CalculaCategoriaAnimal(const QDate& fecha, qint32 idAnimal, bool hembra);
    // The category number for today, given the birth date.
    qint16 CalculaCategoria(const QDate& nacimiento);
    // The category name at the date ("" when none).
    QString CalculaNombreCategoria(const QDate& fecha);
    // True once a calculation of this object could not read (the handler
    // told): its answer was the "none" value, not a category.
    bool LecturaFallida() const { return m_fallos > 0; }

private:
    QString BuscarNombreCategoria(qint16 numero);

    qint32 m_idAnimal = 0;
    qint16 m_sexo = 0;
    int m_fallos = 0;
};
