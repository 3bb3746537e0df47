#include "animals/ValorAnimal.h"

#include "records/CAnimal.h"

#include "core/EscritorTabla.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/basFuncionesConsultas.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Values.h"
#include "records/CAnimalEntrada.h"
#include "records/CListaOrigen.h"

#include <cmath>

namespace {

const QString kModulo = QStringLiteral("frmValorActual");
const char* const kColumnas[3] = {"ValorIngreso", "ValorActual", "ValorSalida"};
const char* const kEtiquetas[3] = {"Valor de compra", "Valor actual", "Valor venta"};

}  // namespace

QString ValorAnimal::FormatoMoneda(double valor)
{
    return db::formatNumber(valor, u"Currency");
}

std::optional<double> ValorAnimal::LeerMoneda(const QString& texto)
{
    // As the box shows it ("$1,500.00") or as the farmer types it ("180,50").
    return LectorNumero::Numero(texto, {.coma = LectorNumero::Coma::Moneda});
}

bool ValorAnimal::CopiarCompraAActual(const QString& textoActual)
{
    // A text that is no amount reads as 0, as an empty one does.
    const auto v = LeerMoneda(textoActual);
    return !v || *v == 0;
}

QList<QPair<qint64, QString>> ValorAnimal::CargarCombo(const QString& tabla, int columnaDato, int columnaTexto,
                                                       bool ordenarPorClave)
{
    QList<QPair<qint64, QString>> filas;
    AtraparErrores(QStringLiteral("CargarCombo"), kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        if (!c->hasTable(tabla))
            throw db::makeError(db::err::kInputTableNotFound, tabla);
        const QStringList columnas = c->columnNames(tabla);
        if (columnaDato < 0 || columnaTexto < 0 || columnaDato >= columnas.size() || columnaTexto >= columnas.size())
            throw db::makeError(db::err::kItemNotFound, tabla);
        QString sql = QStringLiteral("SELECT %1, %2 FROM %3")
                          .arg(db::quoteIdentifier(columnas[columnaDato]), db::quoteIdentifier(columnas[columnaTexto]),
                               db::quoteIdentifier(tabla));
        if (ordenarPorClave)
            sql += QStringLiteral(" ORDER BY 1");
        db::Statement st = c->prepare(sql);
        QList<QPair<qint64, QString>> leidas;
        while (st.next())
            leidas << qMakePair(st.value(0).toLongLong(), st.value(1).toString());
        filas = leidas;
    });
    return filas;
}

std::optional<ValorAnimal::Datos> ValorAnimal::Cargar(qint64 idAnimal)
{
    // The row, the destination and the origin are steps of their own: going
    // on past a failed destination still shows the values and the origin (an
    // empty value box would be written back as 0); leaving stops there.
    const QString proc = QStringLiteral("Form_Activate");
    std::optional<Datos> datos;
    AtraparErrores(proc, kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        db::Statement st = c->prepare(QStringLiteral("SELECT ValorIngreso, ValorActual, ValorSalida FROM Animales WHERE IDAnimal = ?"));
        st.bindAll({idAnimal});
        datos.reset();
        if (!st.next())
            return;
        Datos d;
        for (int i = 0; i < 3; ++i)
            d.valores[size_t(i)] = st.value(i);
        datos = d;
    });
    if (!datos)
        return datos;
    const ResultadoPaso destino = AtraparErrores(proc, kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        datos->destino.clear();
        const QVariant v = c->scalar(QStringLiteral("SELECT Destino FROM SalidaAnimales WHERE IDAnimal = ? LIMIT 1"), {idAnimal});
        if (!v.isNull() && v.toLongLong() != 0)
            datos->destino = basFunciones::NombreDeCodigo(*c, QStringLiteral("ListaDestino"), QStringLiteral("IDDestino"),
                                                          QStringLiteral("Descripcion"), v)
                                 .toString();
    });
    if (!destino && destino.fin == FinPaso::Salida)
        return datos;
    AtraparErrores(proc, kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        datos->origen = c->scalar(QStringLiteral("SELECT Origen FROM EntradaAnimales WHERE IDAnimal = ? LIMIT 1"), {idAnimal}).toString();
    });
    return datos;
}

std::optional<qint64> ValorAnimal::CrearOrigen(const QString& descripcion)
{
    std::optional<qint64> id;
    AtraparErrores(QStringLiteral("cmdCrear_Click"), kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        id = CListaOrigen::Crear(*c, descripcion);
    });
    return id;
}

bool ValorAnimal::Aceptar(const QString& numeroAnimal, const QDate& ingresoGranja, const std::array<QString, 3>& textos,
                          const std::optional<QString>& origen, int* cajaInvalida)
{
    if (numeroAnimal.trimmed().isEmpty())
        return true;
    EscritorTabla::Valores valores;
    for (int i = 0; i < 3; ++i) {
        // An empty box reads 0 and is written as 0. A text that is no
        // amount is refused: read as 0 it would write 0 over the value.
        const auto v = textos[size_t(i)].trimmed().isEmpty() ? std::optional<double>(0) : LeerMoneda(textos[size_t(i)]);
        if (!v) {
            Dialogos::MsgBox(QStringLiteral("El %1 \"%2\" no es una cantidad válida.")
                                 .arg(QString::fromUtf8(kEtiquetas[i]).toLower(), textos[size_t(i)].trimmed()),
                             Dialogos::vbOKOnly | Dialogos::vbInformation);
            if (cajaInvalida)
                *cajaInvalida = i;
            return false;
        }
        valores.emplace_back(QString::fromLatin1(kColumnas[i]), *v);
    }
    // The values and the origin are two steps of one transaction: going on
    // past a failed one still runs the other and closes the dialog; leaving
    // writes nothing and keeps it open.
    bool salio = false;
    const auto paso = [&](auto&& escribir) {
        if (!salio)
            salio = !AtraparErrores(QStringLiteral("cmdAceptar_Click"), kModulo, escribir).siguio();
    };
    const bool hecho = AtraparErrores(QStringLiteral("cmdAceptar_Click"), kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        const qint64 id = numeroAnimal.trimmed().toLongLong();
        db::Transaction t(c);
        paso([&] { CAnimal::PonerValores(*c, id, valores); });
        if (origen && ingresoGranja.isValid())
            paso([&] { CAnimalEntrada::PonerOrigen(*c, qint32(id), ingresoGranja, *origen); });
        if (!salio)
            t.commit();
    });
    return hecho && !salio;
}
