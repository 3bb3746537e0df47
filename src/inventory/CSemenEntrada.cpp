/*
 * Loads, checks and deletes the straw entries stored in EntradasSemen. The shared base does the
 * row work with the column list and table description this class hands it. Validar judges the
 * fields as they stand and leaves its reasons in m_error, while a deletion that starts from a
 * supplies entry first looks the row up in a separate object.
 */
#include "inventory/CSemenEntrada.h"

#include "inventory/CKardexEntrada.h"
#include "inventory/FilaLibro.h"
#include "inventory/basKardexSemen.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{QStringLiteral("EntradasSemen"), QStringLiteral("IDEntradaSemen"), QStringLiteral("CSemenEntrada"),
                             QStringLiteral("la entrada de semen")};

}  // namespace

CSemenEntrada::CSemenEntrada(db::Connection& c) : Registro(c) {}

// Built on the first call and shared by all objects: it holds member pointers, not row values.
const LibroSemen::Columnas<CSemenEntrada>& CSemenEntrada::Columnas()
{
    using U = LibroSemen::Uso;
    static const LibroSemen::Columnas<CSemenEntrada> k{
        {"IDEntradaSemen", &CSemenEntrada::IDEntradaSemen, U::Clave},
        {"IDElemento", &CSemenEntrada::IDElemento},
        {"Fecha", &CSemenEntrada::Fecha, U::Fecha},
        {"Factura", &CSemenEntrada::Factura},
        {"Proveedor", &CSemenEntrada::Proveedor},
        {"Cantidad", &CSemenEntrada::Cantidad},
        {"IDMotivoEntrada", &CSemenEntrada::IDMotivoEntrada},
        {"IDProveedor", &CSemenEntrada::IDProveedor},
        {"Valor", &CSemenEntrada::Valor},
        {"Restante", &CSemenEntrada::Restante},
        {"Modificado", &CSemenEntrada::Modificado, U::Sello},
        {"Creado", &CSemenEntrada::Creado, U::Sello},
        {"GuidSemenEntrada", &CSemenEntrada::GuidSemenEntrada, U::Sello},
    };
    return k;
}

const FilaLibro::Tabla& CSemenEntrada::Fila()
{
    return kFila;
}

void CSemenEntrada::Init(qint64 idEntradaSemen)
{
    Cargar(QStringLiteral("Init"), QStringLiteral("IDEntradaSemen = ?"), idEntradaSemen);
}

// The row is loaded into s, so this object's own fields stay as they were. s starts with number 0;
// if Init leaves it there, no row was found to delete and the answer is true.
bool CSemenEntrada::EliminarDesdeEntradaKardex(const CKardexEntrada& entrada)
{
    m_error.clear();
    if (entrada.IDEntradaKardex == 0 || entrada.IDEntradaSemen <= 0)
        return true;
    CSemenEntrada s(m_c);
    s.Init(entrada.IDEntradaSemen);
    if (s.IDEntradaSemen <= 0)
        return true;
    const bool ok = BorrarFila(QStringLiteral("EliminarDesdeEntradaKardex"), s.IDEntradaSemen);
    if (!ok)
        m_error = QStringLiteral("Error eliminando entrada semen");
    return ok;
}

bool CSemenEntrada::Validar()
{
    // Assigning drops the reasons of an earlier check; the ones below are appended. With semen
    // active in the ledger, motive 0 and supplier 0 add two lines, each ending in CR LF, and any
    // text at all makes the answer false.
    m_error = basKardexSemen::ValidarFila(Fecha, IDElemento, Cantidad, Valor);
    if (basKardexSemen::SemenEnKardexActivo(m_c)) {
        if (IDMotivoEntrada == 0)
            m_error += QStringLiteral("Debe ingresar el motivo de entrada del semen") + kCrLf;
        if (IDProveedor == 0)
            m_error += QStringLiteral("Debe ingresar el proveedor del semen") + kCrLf;
    }
    return m_error.isEmpty();
}

CSemenEntrada::Filas::Filas() : FilasSemen(QStringLiteral("EntradasSemen")) {}
