#include "ExportarRegistroErrores.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace ExportarRegistroErrores {

namespace {

// A value in its default text form: null as "", a date and time as the
// general date (the time left out at midnight).
QString texto(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.metaType().id() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == qint64(d))
            return QString::number(qint64(d));
    }
    return v.toString();
}

}  // namespace

QString LineaTitulo(const QDate& hoy, const QString& nombreFinca)
{
    // The month as the program's own "mmm" writes it ("sep", not the
    // locale's "sept").
    return QStringLiteral("Registro de Errores de Veskarol %1 %2 del %3, Granja: %4")
        .arg(db::formatDateTime(hoy, QTime(), u"mmm"))
        .arg(hoy.day())
        .arg(hoy.year(), 4, 10, QLatin1Char('0'))
        .arg(nombreFinca);
}

QString NombreFinca(const std::shared_ptr<db::Connection>& c)
{
    auto st = c->prepare(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = ? LIMIT 1"));
    st.bindAll({QStringLiteral("txtNomFinca")});
    return st.next() ? st.value(0).toString() : QString();
}

QStringList Lineas(const std::shared_ptr<db::Connection>& c, const QDate& hoy, int* filas)
{
    return Lineas(c, hoy, NombreFinca(c), filas);
}

QStringList Lineas(const std::shared_ptr<db::Connection>& c, const QDate& hoy, const QString& nombre, int* filas)
{
    QStringList cuerpo;
    auto st = c->prepare(QStringLiteral(
        "SELECT Numero, Descripcion, Objeto, Procedimiento, Paso, IDAnimal, Fecha_Hora FROM RegistroErrores"));
    while (st.next()) {
        QStringList campos;
        for (int i = 0; i < 7; ++i)
            campos << texto(st.value(i));
        cuerpo << campos.join(kSeparador);
    }
    if (filas)
        *filas = int(cuerpo.size());
    if (cuerpo.isEmpty())
        return {};
    return QStringList{LineaTitulo(hoy, nombre), kColumnas} + cuerpo;
}

int Exportar(const std::shared_ptr<db::Connection>& c, const QString& archivo, const QDate& hoy)
{
    int filas = 0;
    Escribir(archivo, Lineas(c, hoy, &filas));
    return filas;
}

void Escribir(const QString& archivo, const QStringList& lineas)
{
    QString todo;
    for (const QString& l : lineas)
        todo += l + QStringLiteral("\r\n");
    QStringEncoder codificar(QStringEncoder::System);
    const QByteArray bytes = codificar.encode(todo);
    QSaveFile f(archivo);
    // The log names the farm's animals: the user's alone.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || f.write(bytes) != bytes.size() || !f.commit())
        throw db::Error(ControlErrores::Err::ErrorAccesoRuta, QStringLiteral("No se pudo escribir el archivo '%1': %2")
                                                 .arg(QDir::toNativeSeparators(archivo), f.errorString()));
}

bool mnuHeRegistroErrores_Click(const QString& carpetaInicial)
{
    if (!FarmHandles::isFarmOpen())
        return false;
    Dialogos::MsgBox(QStringLiteral("Por favor indique el nombre del archivo al que desea exportar\r\n"
                                    "el registro de los errores que han ocurrido en su copia de Veskarol.\r\n\r\n"
                                    "Al enviar el registro de errores, ayudará a corregirlos y pronto\r\n"
                                    "contará con una versión de Veskarol que los tenga corregidos."),
                     Dialogos::vbOKOnly | Dialogos::vbInformation,
                     QStringLiteral("Indique a qué Archivo se Exportará el Registro de Errores"));
    // No title of the command's own: the dialog shows its standard one.
    const QString archivo = Dialogos::servicio().GuardarArchivo(
        QString(), carpetaInicial,
        QStringLiteral("Archivo de registro de errores (*.txt)|*.txt"), QString(), Dialogos::kNombreComoSeEscribe);
    if (archivo.trimmed().isEmpty())
        return false;
    if (QFileInfo::exists(archivo)
        && Dialogos::MsgBox(QStringLiteral("El archivo que usted ha seleccionado ya existe.\r\n\r\n"
                                           "Está seguro de que desea remplazarlo?"),
                            Dialogos::vbYesNo | Dialogos::vbQuestion,
                            QStringLiteral("El Archivo Seleccionado ya Existe"))
               != Dialogos::vbYes)
        return false;
    // Failures go to the central handler under their step. A farm name that
    // could not be read is left empty when the handler says go on; going on
    // past a failed read of the log or a failed write would announce an
    // export that did not happen: there any answer but a retry ends it.
    const QString procedimiento = QStringLiteral("mnuHeRegistroErrores_Click");
    const QString modulo = QStringLiteral("frmPrincipal");
    const auto c = FarmHandles::farmConnection();
    QString nombre;
    if (!AtraparErrores(procedimiento, modulo, [&] { nombre = NombreFinca(c); }, Trampa(6)).siguio())
        return false;
    int filas = 0;
    QStringList lineas;
    if (!AtraparErrores(procedimiento, modulo, [&] { lineas = Lineas(c, Reloj::Hoy(), nombre, &filas); }, Trampa(8)))
        return false;
    if (!AtraparErrores(procedimiento, modulo, [&] { Escribir(archivo, lineas); }, Trampa(5)))
        return false;
    Dialogos::MsgBox(QStringLiteral("Se exportaron %1 reportes de error\r\nal archivo de registro de errores.").arg(filas),
                     Dialogos::vbOKOnly | Dialogos::vbInformation,
                     QStringLiteral("Archivo de Reporte de Errores Generado"));
    return true;
}

}  // namespace ExportarRegistroErrores
