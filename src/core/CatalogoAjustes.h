#pragma once

#include "core/Ajuste.h"

#include <QString>
#include <QVariant>

#include <vector>

// Every setting the program keeps, declared once: its store, its key as
// stored, the form of its value and what a fresh template farm or a fresh
// program folder reads. Code names a setting only through these entries and
// their typed accessors (the farm's in CParametrosVarios; the program's, the
// session's and the registry's below); the architecture test fails on a key
// written as a literal anywhere else. Key names are the stored ones and never
// change: farm files and users' settings files hold them.
//
// Stores:
//   Finca     the farm's ParametrosVarios rows (Nombre -> Valor);
//   Programa  the program folder's settings file over the installed
//             defaults (ProgramSettings), "Group/Key";
//   Sesion    the program's own sections of that file (RegTool::GetSetting),
//             the section in `grupo`;
//   Registro  the registry values of that file (RegTool::QueryKeyValue), the
//             registry key in `grupo`.
// A key that holds "%1" is a pattern: its accessor takes the part that varies
// (a window's name, a port's number, a farm file's digest).
namespace ajustes {

// accessor, key as stored, form, default on a fresh template farm
#define VESKAROL_AJUSTES_FINCA(X)                                                  \
    /* Reproduction and growth */                                                  \
    X(DiasGestacion, "DiasGestacion", Numero, "150")                               \
    X(MargenPesoAjustado, "MargenPesoAjustado", Numero, "")                        \
    X(PesoNacimientoMachos, "PesoNacimientoMachos", Numero, "")                    \
    X(PesoNacimientoHembras, "PesoNacimientoHembras", Numero, "")                  \
    X(DiasPrimerPeso, "DiasPrimerPeso", Numero, "")                                \
    X(EdadDestete, "EdadDestete", Numero, "")                                      \
    X(PDefectoMachos, "PDefectoMachos", Numero, "4")                               \
    X(PDefectoHembras, "PDefectoHembras", Numero, "3")                             \
    X(EdadAjustePeso, "EdadAjustePeso", Numero, "")                                \
    X(EdadAptaNovillas, "EdadAptaNovillas", Numero, "")                            \
    X(CostoProdLitro, "CostoProdLitro", Numero, "")                                \
    X(PrecioVentaLitro, "PrecioVentaLitro", Numero, "")                            \
    X(CostoProdKgCarne, "CostoProdKgCarne", Numero, "")                            \
    X(PrecioVentaKgCarne, "PrecioVentaKgCarne", Numero, "")                        \
    X(RegistrarReabsorcionAutomatico, "RegistrarReabsorcionAutomatico", Texto, "") \
    X(RegistrarAbortoAutomatico, "RegistrarAbortoAutomatico", Texto, "")           \
    /* Identification */                                                           \
    X(TipoIdentificacion, "TipoIdentificacion", Entero, "1")                       \
    X(IdentificacionAlterna, "IdentificacionAlterna", Entero, "")                  \
    X(PonerPrefijos, "ponerPrefijos", UnoCero, "")                                 \
    /* Supplies ledger and its mail */                                             \
    X(GrabarMovimientosKardex, "GrabarMovimientosKardex", SiNo, "")                \
    X(UsuarioKardex, "UsuarioKardex", SiNo, "")                                    \
    X(SemenEnKardex, "SemenEnKardex", SiNo, "")                                    \
    X(EmbrionesEnKardex, "EmbrionesEnKardex", SiNo, "")                            \
    X(ServidorCorreoInsumo, "ServidorCorreoInsumo", Texto, "")                     \
    X(UsuarioCorreoInsumo, "UsuarioCorreoInsumo", Texto, "")                       \
    X(PasswordCorreoInsumo, "PasswordCorreoInsumo", Texto, "")                     \
    X(DiasCorreoLimiteInsumo, "DiasCorreoLimiteInsumo", Entero, "3")               \
    X(CorreoPrincipalIlvo, "CorreoPrincipalIlvo", Texto, "")                       \
    X(CorreoSecundarioIlvo, "CorreoSecundarioIlvo", Texto, "")                     \
    /* Economy and valuation */                                                    \
    X(Valorizacion, "Valorizacion", Texto, "")                                     \
    X(EdadDeSalvamento, "EdadDeSalvamento", Numero, "")                            \
    X(ValorDeSalvamento, "ValorDeSalvamento", Numero, "")                          \
    X(PeriodoCostoPromedio, "PeriodoCostoPromedio", Entero, "6")                   \
    X(PasswordContabilidad, "PasswordContabilidad", Texto, "")                     \
    X(PasswordEconomia, "PasswordEconomia", Texto, "")                             \
    /* Pages and listings */                                                       \
    X(Imagen, "Imagen", Texto, "")                                                 \
    X(TextoTitulo, "TextoTitulo", Texto, "")                                       \
    X(VerEncabezados, "verEncabezados", Entero, "3")                               \
    X(FilasPorListado, "FilasPorListado", Entero, "54")                            \
    /* Devices and maps */                                                         \
    X(TiempoEsperaSensor, "TiempoEsperaSensor", Entero, "2")                       \
    X(PuertoSensor, "PuertoSensor", Entero, "")                                    \
    X(PuertoBascula, "PuertoBascula", Entero, "")                                  \
    X(VelocidadSensor, "VelocidadSensor", Entero, "9600")                          \
    X(VelocidadBascula, "VelocidadBascula", Entero, "9600")                        \
    X(MapaAlIniciarPrograma, "MapaAlIniciarPrograma", Entero, "0")                 \
    X(ZoomPotrero, "ZoomPotrero", Numero, "4000000")                               \
    /* The farm file */                                                            \
    X(ConstruccionBase, "ConstruccionBase", Texto, "")                             \
    X(FechaUltimaCopiaExterna, "FechaUltimaCopiaExterna", Fecha, "")               \
    X(URLMultifinca, "URLMultifinca", Texto, "")

// accessor, key as stored, form, default on a fresh program folder
#define VESKAROL_AJUSTES_PROGRAMA(X)                                                                 \
    X(ClaveBaseDatos, "Seguridad/ClaveBaseDatos", Texto, nullptr)                                    \
    X(DireccionMapa, "Mapas/Direccion", Texto, nullptr)                                              \
    X(SitioAcademico, "Busqueda/SitioAcademico", Texto, "https://scholar.google.com")                \
    X(Calculadora, "Herramientas/Calculadora", Texto, "")                                            \
    X(VerificacionArchivo, "Verificacion/%1", Texto, "")                                             \
    X(SistemaExpertoDireccionServicio, "SistemaExperto/DireccionServicio", Texto, "")                \
    X(SistemaExpertoDireccionRaiz, "SistemaExperto/DireccionRaiz", Texto, "")                        \
    X(SistemaExpertoArchivoCertificados, "SistemaExperto/ArchivoCertificados", Texto, "")            \
    X(SistemaExpertoPermitirHttpLocal, "SistemaExperto/PermitirHttpLocal", Booleano, "false")        \
    X(EstocasticoDireccionServicio, "Estocastico/DireccionServicio", Texto, "")                      \
    X(EstocasticoDireccionAplicacion, "Estocastico/DireccionAplicacion", Texto, "")                  \
    X(EstocasticoDominioCorreo, "Estocastico/DominioCorreo", Texto, "")                              \
    X(EstocasticoArchivoCertificados, "Estocastico/ArchivoCertificados", Texto, "")                  \
    X(EstocasticoPermitirHttpLocal, "Estocastico/PermitirHttpLocal", Booleano, "false")              \
    X(MultifincaDireccionServicio, "Multifinca/DireccionServicio", Texto, "")                        \
    X(MultifincaDireccionDashboard, "Multifinca/DireccionDashboard", Texto, "")                      \
    X(MultifincaDireccionPortal, "Multifinca/DireccionPortal", Texto, "")                            \
    X(MultifincaCodigoPortal, "Multifinca/CodigoPortal", Texto, "")                                  \
    X(MultifincaURLPorDefecto, "Multifinca/URLPorDefecto", Texto, "http://localhost:8080/multifinca/carga") \
    X(MultifincaArchivoCertificados, "Multifinca/ArchivoCertificados", Texto, "")                    \
    X(MultifincaPermitirHttpLocal, "Multifinca/PermitirHttpLocal", Booleano, "false")                \
    X(MultifincaSegundosSilencio, "Multifinca/SegundosSilencio", Entero, "1200")                     \
    X(SincronizacionDireccionServicio, "Sincronizacion/DireccionServicio", Texto, "")                \
    X(SincronizacionArchivoCertificados, "Sincronizacion/ArchivoCertificados", Texto, "")            \
    X(SincronizacionPermitirHttpLocal, "Sincronizacion/PermitirHttpLocal", Booleano, "false")

// accessor, section, key, form, default on a fresh program folder
#define VESKAROL_AJUSTES_SESION(X)                                                       \
    X(UltimoArchivo, "Settings", "UltimoArchivo", Texto, "")                             \
    X(SeparadorDecimalOriginal, "Settings", "SeparadorDecimalOriginalVek", Texto, "")    \
    X(SeparadorMilesOriginal, "Settings", "SeparadorMilesOriginalVek", Texto, "")        \
    X(UsuarioUltimo, "Registro", "UsuarioUltimo", Texto, "")

// accessor, registry key, value name, form, default on a fresh program folder
#define VESKAROL_AJUSTES_REGISTRO(X)                                                        \
    X(TipoDispositivo, "SOFTWARE\\DAMUR\\Veskarol V2023", "TipoDispositivo", Texto, "")     \
    X(TipoIdentifica, "SOFTWARE\\DAMUR\\Veskarol", "TipoIdentifica", Entero, "0")            \
    X(PosicionVentana, "SOFTWARE\\DAMUR\\Veskarol V2023\\Winpos", "%1", Texto, "")           \
    X(RutaPuerto, "SOFTWARE\\DAMUR\\Veskarol V2023\\Puertos", "COM%1", Texto, "")

// accessor, the value a parameters page writes for the farm setting when
// it shows it and finds no row; a farm without the row still reads the
// default above (a listing that finds no adjustment age takes none)
#define VESKAROL_ALTAS_FINCA(X) \
    X(EdadAjustePeso, "270")    \
    X(CostoProdLitro, "0")      \
    X(PrecioVentaLitro, "0")    \
    X(CostoProdKgCarne, "0")    \
    X(PrecioVentaKgCarne, "0")  \
    X(EdadAptaNovillas, "0")    \
    X(MargenPesoAjustado, "90")

namespace finca {
#define VESKAROL_AJUSTE(n, k, f, d) inline constexpr Ajuste n{Almacen::Finca, "", k, Forma::f, d};
VESKAROL_AJUSTES_FINCA(VESKAROL_AJUSTE)
#undef VESKAROL_AJUSTE

// What a parameters page writes for a missing row of `a`: its value in
// VESKAROL_ALTAS_FINCA, else the entry's default.
QString AlAgregar(const Ajuste& a);
}  // namespace finca

namespace programa {
#define VESKAROL_AJUSTE(n, k, f, d) inline constexpr Ajuste n{Almacen::Programa, "", k, Forma::f, d};
VESKAROL_AJUSTES_PROGRAMA(VESKAROL_AJUSTE)
#undef VESKAROL_AJUSTE
}  // namespace programa

namespace sesion {
#define VESKAROL_AJUSTE(n, g, k, f, d) inline constexpr Ajuste n{Almacen::Sesion, g, k, Forma::f, d};
VESKAROL_AJUSTES_SESION(VESKAROL_AJUSTE)
#undef VESKAROL_AJUSTE
}  // namespace sesion

namespace registro {
#define VESKAROL_AJUSTE(n, g, k, f, d) inline constexpr Ajuste n{Almacen::Registro, g, k, Forma::f, d};
VESKAROL_AJUSTES_REGISTRO(VESKAROL_AJUSTE)
#undef VESKAROL_AJUSTE
}  // namespace registro

// Every entry, store by store in the order above.
const std::vector<const Ajuste*>& Todos();

// ---- Accessors of the program, session and registry stores ----
// A missing value (or, for a number, one that is no number) reads as the
// entry's default. A pattern takes its variable part. The farm's settings
// are read on a connection through CParametrosVarios.

QString Texto(const Ajuste& a);
QString Texto(const Ajuste& a, const QString& parte);
bool Booleano(const Ajuste& a);
int Entero(const Ajuste& a);
// The value as stored, invalid when missing (no default).
QVariant Valor(const Ajuste& a, const QString& parte = {});

// Stores the value (a registry Entero as a double word). False when the
// settings file refuses it; RegTool reports its own failures.
bool Guardar(const Ajuste& a, const QVariant& valor);
bool Guardar(const Ajuste& a, const QString& parte, const QVariant& valor);
// A registry text stored as Guardar stores it, with no report: false when
// the settings file refuses it (the caller's trap tells it).
bool GuardarSinAviso(const Ajuste& a, const QString& parte, const QString& valor);
// Removes a pattern's value for one part.
bool Quitar(const Ajuste& a, const QString& parte);

}  // namespace ajustes
