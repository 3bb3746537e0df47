// The multi-event save run when the farm refuses the service it writes:
// the service's own box, and the reading undone with it.

#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "entry/basRegistroMultiple.h"

#include <QDate>

using namespace fincaprueba;
using registromultiple::Marco;
using registromultiple::MarcosRegistro;

namespace {

constexpr qint32 kOveja = 10;
const QDate kHoy(2022, 6, 1);

class ServicioFallido : public FincaRegistros {
protected:
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
};

// A group entry ticked with a heat: the heat the database refuses is told
// in its own box, and the group entry written before it goes back with it.
TEST_F(ServicioFallido, SeDiceEnSuCajaYDeshaceLaLectura)
{
    animal(kOveja, true);
    sql(QStringLiteral("UPDATE Animales SET Nombre = 'Oveja1' WHERE IDAnimal = ?"), {kOveja});
    sql(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (7, 'Lote A')"));
    sql(QStringLiteral("CREATE TEMP TRIGGER rechazo BEFORE INSERT ON main.CaloresServicios "
                       "BEGIN SELECT RAISE(ABORT, 'servicio rechazado'); END"));
    basRegistroMultiple modulo(finca->conexion());
    modulo.IDAnimalActual = kOveja;
    modulo.NombreAnimalActual = QStringLiteral("Oveja1");
    modulo.RegistroPendiente = true;
    MarcosRegistro m;
    m.fecha = kHoy;
    m.activar(Marco::CambioGrupo);
    m.grupo = 7;
    m.grupoTexto = QStringLiteral("Lote A");
    m.activar(Marco::CaloresServicios);
    m.tipoServicio = 4;
    EXPECT_FALSE(modulo.GrabarRegistro(m));
    // The handler's box for the failed statement, then the service's own.
    const QStringList cajas = dialogos.textosMostrados();
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_EQ(dialogos.mensajes().back().titulo, QStringLiteral("Error guardando servicio"));
    EXPECT_TRUE(cajas.back().contains(QStringLiteral("No se pudo guardar el servicio satisfactoriamente.")))
        << cajas.join(u'|').toStdString();
    for (const QString& caja : cajas)
        EXPECT_FALSE(caja.startsWith(QStringLiteral("El animal"))) << caja.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("CaloresServicios")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Grupos"), QStringLiteral("IDAnimal = ?"), {kOveja}), 0);
}

}  // namespace
