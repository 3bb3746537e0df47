#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// The pedigree work table ANTEPASADOS: one flat row per animal with its
// fourteen ancestors over three generations. Making an object rebuilds the
// whole table (one transaction: a failed rebuild leaves the previous table);
// Init loads one animal's row. The 76 columns are the properties, read and
// written by column name (Valor/setValor), plus typed shortcuts.
class CAntepasado {
public:
    CAntepasado();  // runs ReconstruirAntepasados

    static bool ReconstruirAntepasados();
    static const QStringList& Columnas();

    // True when the read ran, whether or not the animal has a row; false
    // when it failed (the handler told).
    bool Init(qint32 idAnimal);
    bool Guardar();

    QVariant Valor(const QString& columna) const { return m_valores.value(columna.toLower()); }
    void setValor(const QString& columna, const QVariant& v);
    QString Texto(const QString& columna) const { return Valor(columna).toString(); }
    qint32 Numero(const QString& columna) const { return Valor(columna).toInt(); }

    qint32 id() const { return Numero(QStringLiteral("Id")); }
    qint32 IDAnimal() const { return Numero(QStringLiteral("IDAnimal")); }

private:
    QHash<QString, QVariant> m_valores;  // keyed by the lower-case column name
};
