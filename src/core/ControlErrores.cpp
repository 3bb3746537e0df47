#include "ControlErrores.h"
#include "ControlErroresPaso.h"
#include "ControlErroresVerificacion.h"

#include "AppPaths.h"
#include "DialogService.h"
#include "Reloj.h"
#include "VerificacionFinca.h"
#include "core/db/DbError.h"
#include "core/db/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <array>
#include <utility>

namespace ControlErrores {

const char* const kTextoCaja = "Error en los Datos Ingresados por el Usuario.";
const char* const kTituloCaja = "Inconsistencias en la Información Ingresada";
const char* const kTextoLecturaVerificando =
    "Una parte de la granja no se pudo leer. Se está comprobando la granja: en cuanto termine se le dirá si está "
    "dañada.";
const char* const kTextoFaltaSalida = "Falta un \"Exit Sub\" o un \"Exit Function\" en el procedimiento";
const char* const kInicioErrCrit = "Registro de errores críticos iniciado en: ";
const char* const kEncabezadoErrCrit =
    "COD.ERR    DESCRIPCION            OBJETO    PROCEDIMIENTO    PASO    IDANIMAL    FECHA-HORA";
const char* const kSeparadorErrCrit = ";    ";

namespace {

QMutex g_hooksMutex;
RegistroWriter g_writer;
std::function<bool()> g_probe;
std::function<bool()> g_probeDanada;
std::function<bool()> g_probeVerificando;
Observador g_observador;
ObservadorPaso g_observadorPaso;

QMutex g_archivoMutex;

bool g_soloLectura = false;
QSet<QString> g_avisadosSoloLectura;  // modules already told, this opening
bool g_avisadoVerificando = false;    // a damaged page read during the check, this opening

// Set while a row is being recorded on this thread: a report raised by the
// writer itself must not record (and so recurse) or ask the user.
thread_local bool t_registrando = false;

constexpr std::array<long, 10> kSilenciosos = {13, 91, 1004, 3021, 3061, 3075, 3076, 3371, 3376, 3705};

bool esSilencioso(long n)
{
    return std::find(kSilenciosos.begin(), kSilenciosos.end(), n) != kSilenciosos.end();
}

// Cuts to n characters without splitting a surrogate pair.
QString cortar(const QString& s, int n)
{
    if (s.size() <= n)
        return s;
    int fin = n;
    if (fin > 0 && s.at(fin - 1).isHighSurrogate())
        --fin;
    return s.left(fin);
}

RegistroError armarFila(long numero, const QString& descripcion, const QString& procedimiento,
                        const QString& modulo, int paso, long idAnimal)
{
    RegistroError r;
    r.Numero = qint32(numero);
    r.Descripcion = cortar(descripcion, 255);
    r.Objeto = cortar(modulo, 50);
    r.Procedimiento = cortar(procedimiento, 50);
    r.Paso = qint16(paso);
    r.IDAnimal = qint32(idAnimal);
    r.Fecha_Hora = Reloj::Ahora();
    return r;
}

// The RegistroErrores row, or ErrCrit.txt when the farm cannot take it.
void registrar(const RegistroError& r)
{
    RegistroWriter writer;
    {
        QMutexLocker lock(&g_hooksMutex);
        writer = g_writer;
    }
    bool guardado = false;
    if (writer) {
        t_registrando = true;
        try {
            guardado = writer(r);
        } catch (...) {
            guardado = false;
        }
        t_registrando = false;
    }
    if (!guardado)
        EscribirErrCrit(r);
}

// The abort, retry and ignore box; a failure of the farm file gives its own
// text under the program's title.
int caja(const QString& texto = {})
{
    Dialogos::Mensaje m;
    m.texto = texto.isEmpty() ? QString::fromUtf8(kTextoCaja) : texto;
    if (texto.isEmpty())
        m.titulo = QString::fromUtf8(kTituloCaja);
    m.botones = Dialogos::vbAbortRetryIgnore;
    m.icono = texto.isEmpty() ? Dialogos::vbInformation : Dialogos::vbExclamation;
    m.botonPorDefecto = 3;
    switch (Dialogos::servicio().MsgBox(m)) {
    case Dialogos::vbRetry: return Reintentar;
    case Dialogos::vbIgnore: return Continuar;
    default: return Salir;
    }
}

void mensaje(const QString& texto)
{
    Dialogos::Mensaje m;
    m.texto = texto;
    Dialogos::servicio().MsgBox(m);
}

// One line per error: a line break inside a description would split it.
QString unaLinea(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

}  // namespace

void setRegistroWriter(RegistroWriter writer)
{
    QMutexLocker lock(&g_hooksMutex);
    g_writer = std::move(writer);
}

RegistroWriter registroWriter()
{
    QMutexLocker lock(&g_hooksMutex);
    return g_writer;
}

void setObservador(Observador observador)
{
    QMutexLocker lock(&g_hooksMutex);
    g_observador = std::move(observador);
}

void setObservadorPaso(ObservadorPaso observador)
{
    QMutexLocker lock(&g_hooksMutex);
    g_observadorPaso = std::move(observador);
}

void setFincaAbiertaProbe(std::function<bool()> probe)
{
    QMutexLocker lock(&g_hooksMutex);
    g_probe = std::move(probe);
}

void setFincaDanadaProbe(std::function<bool()> probe)
{
    QMutexLocker lock(&g_hooksMutex);
    g_probeDanada = std::move(probe);
}

void setFincaVerificandoProbe(std::function<bool()> probe)
{
    QMutexLocker lock(&g_hooksMutex);
    g_probeVerificando = std::move(probe);
}

void setFincaSoloLectura(bool soloLectura)
{
    QMutexLocker lock(&g_hooksMutex);
    g_soloLectura = soloLectura;
    g_avisadosSoloLectura.clear();
    g_avisadoVerificando = false;
}

bool hayFincaAbierta()
{
    std::function<bool()> probe;
    {
        QMutexLocker lock(&g_hooksMutex);
        probe = g_probe;
    }
    return probe && probe();
}

QString textoMensajeFijo(long numero)
{
    switch (numero) {
    case Err::SinDatos:
        return QStringLiteral("No se encontraron datos.  Repita la operación\n"
                              "y si el problema persiste reinicie el programa.");
    case Err::NingunAnimal:
        return QStringLiteral("No se selecciono Ningún Animal");
    case Err::ClaveDuplicada:
        return QStringLiteral("Por Favor Revise Las Razas De los Animales Transferidos. Se Encontró Una "
                              "Incompatibilidad Menor Entre Las Razas De Las Bases De Datos");
    case Err::DatoIncompatible:
        return QStringLiteral("Por Favor Borre  y Reingrese el Dato, Hubo una Incompatibilidad Menor.");
    case Err::ArchivoNoEncontrado:
        return QStringLiteral("No se encontró el archivo");
    default:
        return {};
    }
}

int ManejoErrores(long numero, const QString& descripcion, const QString& procedimiento,
                  const QString& modulo, int paso, long idAnimal)
{
    Observador observador;
    ObservadorPaso observadorPaso;
    {
        QMutexLocker lock(&g_hooksMutex);
        observador = g_observador;
        observadorPaso = g_observadorPaso;
    }
    if (observador)
        observador(numero, procedimiento, modulo);
    if (observadorPaso)
        observadorPaso(numero, procedimiento, modulo, paso);

    if (t_registrando) {
        // Raised while recording another error: log it aside and let the
        // writer give up, so the outer error still reaches ErrCrit.txt.
        EscribirErrCrit(armarFila(numero, descripcion, procedimiento, modulo, paso, idAnimal));
        return Salir;
    }

    if (!hayFincaAbierta())
        return caja();

    // Not an error of the program: the farm was opened for reading only.
    if (descripcion == db::readOnlyFarmText()) {
        bool decir = false;
        {
            QMutexLocker lock(&g_hooksMutex);
            decir = !g_soloLectura || !g_avisadosSoloLectura.contains(modulo);
            if (g_soloLectura)
                g_avisadosSoloLectura.insert(modulo);
        }
        if (decir) {
            Dialogos::Mensaje m;
            m.texto = descripcion;
            m.icono = Dialogos::vbInformation;
            Dialogos::servicio().MsgBox(m);
        }
        return Salir;
    }

    if (esSilencioso(numero))
        return Continuar;

    std::function<bool()> danada;
    {
        QMutexLocker lock(&g_hooksMutex);
        danada = g_probeDanada;
    }
    if (danada && danada()) {
        EscribirErrCrit(armarFila(numero, descripcion, procedimiento, modulo, paso, idAnimal));
        // A save it refused: the farmer hears that nothing of it was kept,
        // besides the damaged farm's own message.
        if (VerificacionFinca::esRechazoDanada(descripcion)) {
            Dialogos::Mensaje m;
            m.texto = descripcion;
            m.icono = Dialogos::vbExclamation;
            Dialogos::servicio().MsgBox(m);
        }
        return Salir;
    }

    // The farm file failed, not the user's input: its disk took no more or
    // could not be written, a page of it is damaged, or it is locked (by
    // another program, or by the day's check until its verdict). Its row
    // goes beside it, never into the file that failed.
    if (numero == db::err::kDiskError || numero == db::err::kCorrupt || numero == db::err::kLocked) {
        EscribirErrCrit(armarFila(numero, descripcion, procedimiento, modulo, paso, idAnimal));
        std::function<bool()> verificando;
        {
            QMutexLocker lock(&g_hooksMutex);
            verificando = g_probeVerificando;
        }
        if (numero == db::err::kCorrupt && verificando && verificando()) {
            // The check's verdict follows and says the rest.
            bool decir = false;
            {
                QMutexLocker lock(&g_hooksMutex);
                decir = !std::exchange(g_avisadoVerificando, true);
            }
            if (decir) {
                Dialogos::Mensaje m;
                m.texto = QString::fromUtf8(kTextoLecturaVerificando);
                m.icono = Dialogos::vbExclamation;
                Dialogos::servicio().MsgBox(m);
            }
            return Salir;
        }
        return caja(descripcion.isEmpty() ? db::messageFor(numero) : descripcion);
    }

    switch (numero) {
    case Err::SinDatos:
    case Err::NingunAnimal:
    case Err::ClaveDuplicada:
    case Err::DatoIncompatible:
        mensaje(textoMensajeFijo(numero));
        return Continuar;
    case Err::ArchivoNoEncontrado:
        mensaje(textoMensajeFijo(numero));
        return Salir;
    case Err::ValorPropiedadNoValido:
        return caja();
    case Err::FaltaSalida:
        registrar(armarFila(numero, QString::fromUtf8(kTextoFaltaSalida), procedimiento, modulo, 0, 0));
        return Salir;
    case Err::Registro:
        registrar(armarFila(numero, descripcion, procedimiento, modulo, paso, idAnimal));
        return Salir;
    default:
        registrar(armarFila(numero, descripcion, procedimiento, modulo, paso, idAnimal));
        return caja();
    }
}

Accion Interpretar(int respuesta)
{
    switch (respuesta) {
    case Reintentar: return Accion::Reintentar;
    case Continuar: return Accion::Continuar;
    default: return Accion::Salir;
    }
}

QString rutaErrCrit() { return AppPaths::programFolder() + QStringLiteral("/ErrCrit.txt"); }

bool EscribirErrCrit(const RegistroError& r)
{
    QMutexLocker lock(&g_archivoMutex);
    const QString ruta = rutaErrCrit();
    db::makePrivateFolder(QFileInfo(ruta).path());
    const bool nuevo = !QFileInfo::exists(ruta) || QFileInfo(ruta).size() == 0;
    // The log names animals and farms: the user's alone.
    if (!QFileInfo::exists(ruta))
        db::createPrivateFile(ruta);
    db::makePrivate(ruta);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    QString texto;
    if (nuevo) {
        texto += QString::fromUtf8(kInicioErrCrit) + Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy")) + '\n';
        texto += QString::fromUtf8(kEncabezadoErrCrit) + '\n';
    }
    const QStringList campos = {
        QString::number(r.Numero),
        unaLinea(r.Descripcion),
        unaLinea(r.Objeto),
        unaLinea(r.Procedimiento),
        QString::number(r.Paso),
        QString::number(r.IDAnimal),
        r.Fecha_Hora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
    };
    texto += campos.join(QString::fromUtf8(kSeparadorErrCrit)) + '\n';
    const QByteArray bytes = texto.toUtf8();
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    f.close();
    return ok;
}

}  // namespace ControlErrores
