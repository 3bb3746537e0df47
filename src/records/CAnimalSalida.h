#pragma once

#include <QString>

class CSalidaAnimal;

// The smaller exit record: one animal's exit with its reason, diagnosis,
// transaction and destination. It stands beside CSalidaAnimal and works
// through it, so both write the same row the same way; the columns this
// record does not hold keep what the row has.
class CAnimalSalida {
public:
    qint32 IDSalidaAnimales = 0;
    QString Fecha;
    qint32 IDAnimal = 0;
    qint32 IDMotivoSalida = 0;
    qint32 IDDiagnostico = 0;
    qint32 IDTransaccion = 0;
    qint32 Destino = 0;
    QString Modificado;
    QString Creado;
    QString GuidAnimalSalida;
    double Peso = 0;  // the exit weight, recorded as a weighing
    QString Error;    // validation messages, each ending in CR LF

    void Init(qint32 idAnimal);
    bool Guardar();
    bool GuardarSalidaPastoreo();
    qint16 BuscarMotivoSalida(const QString& nombreMotivo);
    bool Validar();

private:
    void cargarDesde(const CSalidaAnimal& s);
    CSalidaAnimal completa() const;
};
