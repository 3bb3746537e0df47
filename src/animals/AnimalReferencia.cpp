#include "animals/AnimalReferencia.h"

#include "records/CAnimal.h"
#include "records/basAnimales.h"
#include "animals/basDialogosAnimal.h"
#include "core/AtraparErrores.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

namespace {
const QString kModulo = QStringLiteral("frmAnimalRef");
}

bool AnimalReferencia::EncontrarNombreAnimal(const QString& nombre)
{
    bool existe = false;
    AtraparErrores(QStringLiteral("encontrarNombreAnimal"), kModulo,
                   [&] { existe = basDialogosAnimal::ExisteNombre(nombre); });
    return existe;
}

qint64 AnimalReferencia::NumeroReservado(bool esHembra)
{
    return CAnimal().ObtenerSiguienteIdAnimalReferencia(esHembra);
}

QString AnimalReferencia::ValidarCampos(const QString& nombre, const QString& raza)
{
    QString errores;
    if (nombre.isEmpty())
        errores += QStringLiteral("- Debe escribir algún nombre de Animal\r\n");
    if (raza.isEmpty())
        errores += QStringLiteral("- Debe seleccionar una raza para el animal\r\n");
    return errores;
}

bool AnimalReferencia::Grabar(const Datos& d)
{
    return AtraparErrores(QStringLiteral("cmdAceptar_Click"), kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        db::Transaction t(c);
        CAnimal::InsertarReferencia(*c, {d.numero, d.nombre, d.numeroAsociacion, d.esHembra, d.nacimiento, d.ingresoGranja});
        auto& pendiente = basAnimales::SentenciaRazaPendiente;
        const bool propia = pendiente && pendiente->EsDe(double(d.numero), d.nombre);
        if (propia)
            basAnimales::EscribirComposicion(*c, double(d.numero), *pendiente);
        t.commit();
        if (propia)
            pendiente.reset();
    });
}

void AnimalReferencia::Cancelar(qint64 numero, const QString& nombre)
{
    auto& pendiente = basAnimales::SentenciaRazaPendiente;
    if (numero != 0 && pendiente && pendiente->EsDe(double(numero), nombre))
        pendiente.reset();
}
