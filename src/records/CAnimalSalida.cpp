/*
 * Carries a smaller exit record in and out of a temporary CSalidaAnimal, which does the reading,
 * checking and saving. A save first loads the animal's row and lays this record's values over it,
 * so what is not held here stays as loaded. The row key and the error text come back whether or
 * not the save succeeded.
 */
#include "records/CAnimalSalida.h"

#include "records/CSalidaAnimal.h"

void CAnimalSalida::cargarDesde(const CSalidaAnimal& s)
{
    IDSalidaAnimales = s.IDSalidaAnimales;
    Fecha = s.Fecha;
    IDAnimal = s.IDAnimal;
    IDMotivoSalida = s.IDMotivoSalida;
    IDDiagnostico = s.IDDiagnostico;
    IDTransaccion = s.IDTransaccion;
    Destino = s.Destino;
    Modificado = s.Modificado;
    Creado = s.Creado;
    GuidAnimalSalida = s.GuidAnimalSalida;
}

// The full record of this animal's row with this record's values over it.
CSalidaAnimal CAnimalSalida::completa() const
{
    CSalidaAnimal s;
    if (IDAnimal > 0)
        s.Init(IDAnimal);
    s.IDAnimal = IDAnimal;
    s.Fecha = Fecha;
    s.IDMotivoSalida = IDMotivoSalida;
    s.IDDiagnostico = IDDiagnostico;
    s.IDTransaccion = IDTransaccion;
    s.Destino = Destino;
    s.Peso = Peso;
    s.Error = Error;
    return s;
}

void CAnimalSalida::Init(qint32 idAnimal)
{
    CSalidaAnimal s;
    s.Init(idAnimal);
    cargarDesde(s);
    // Set again after the copy, so the record names the requested animal whatever number the read
    // left in s.
    IDAnimal = idAnimal;
}

bool CAnimalSalida::Guardar()
{
    CSalidaAnimal s = completa();
    const bool ok = s.Guardar();
    IDSalidaAnimales = s.IDSalidaAnimales;
    Error = s.Error;
    return ok;
}

bool CAnimalSalida::GuardarSalidaPastoreo()
{
    CSalidaAnimal s = completa();
    const bool ok = s.GuardarSalidaPastoreo();
    IDSalidaAnimales = s.IDSalidaAnimales;
    Error = s.Error;
    return ok;
}

qint16 CAnimalSalida::BuscarMotivoSalida(const QString& nombreMotivo)
{
    return CSalidaAnimal().BuscarMotivoSalida(nombreMotivo);
}

bool CAnimalSalida::Validar()
{
    // Checks a blank record holding just these values; the animal's stored row is not loaded
    // first.
    CSalidaAnimal s;
    s.IDAnimal = IDAnimal;
    s.Fecha = Fecha;
    s.Peso = Peso;
    s.IDMotivoSalida = IDMotivoSalida;
    s.Error = Error;
    const bool ok = s.ValidarDatosBasicos();
    Error = s.Error;
    return ok;
}
