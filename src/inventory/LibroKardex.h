#pragma once

#include "inventory/FilaLibro.h"
#include "inventory/ReglasKardex.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/basLoginInterno.h"
#include "core/db/Connection.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace db {
class Connection;
}

// A ledger kept by item in three tables, counts, entries and exits, named by
// its descriptor (ReglasKardex::kKardex, kSemen, kEmbrion): the item's stock
// on a day, its weighted unit value, the closed months, and the base of the
// owner class of each of its tables. The supplies, semen and embryo ledgers
// are its instances (LibroInsumos, LibroSemen, LibroEmbriones); a window or a
// closing that needs one ledger's figures reads them here, whichever ledger.
template <const ReglasKardex::Libro& L>
class LibroKardex {
public:
    static constexpr const ReglasKardex::Libro& kLibro = L;

    // The ledger's rules on the caller's connection (ReglasKardex says how);
    // reads throw db::Error.
    static std::optional<QDate> FechaInventario(db::Connection& c, qint64 id, const QDate& dia)
    {
        return ReglasKardex::FechaInventario(c, id, dia, L);
    }
    static ParKardex ParInventario(db::Connection& c, qint64 id, const QDate& dia)
    {
        return ReglasKardex::ParInventario(c, id, dia, L);
    }
    static ParKardex ParEntradas(db::Connection& c, qint64 id, const QDate& dia)
    {
        return ReglasKardex::ParEntradas(c, id, dia, L);
    }
    static ParKardex ParSalidas(db::Connection& c, qint64 id, const QDate& dia)
    {
        return ReglasKardex::ParSalidas(c, id, dia, L);
    }
    static double Disponible(db::Connection& c, qint64 id, const QDate& dia, bool enDosDecimales = true)
    {
        return ReglasKardex::Disponible(c, id, dia, L, enDosDecimales);
    }
    static double ValorPonderado(db::Connection& c, qint64 id, const QDate& dia)
    {
        return ReglasKardex::ValorPonderado(c, id, dia, L);
    }
    // Every item's figures on `dia` in one statement (a closing, a balance).
    static std::vector<ReglasKardex::Figuras> FigurasEnFecha(db::Connection& c, const QDate& dia)
    {
        return ReglasKardex::FigurasEnFecha(c, dia, L);
    }
    // The month starting `primerDia` as its closing carries it over.
    static std::vector<ReglasKardex::Figuras> FigurasDelMes(db::Connection& c, const QDate& primerDia)
    {
        return ReglasKardex::FigurasDelMes(c, primerDia, L);
    }
    static QDate FechaCierre(db::Connection& c) { return ReglasKardex::FechaCierre(c, L); }
    static bool EsModificable(db::Connection& c, const QString& fecha)
    {
        return ReglasKardex::EsModificable(c, fecha, L);
    }

    // How a row column reaches its record's field.
    enum class Uso {
        Clave,       // the key: read, never written (it comes from the insert)
        Dato,        // read and written as it is
        Fecha,       // the row's day: read as ReglasKardex::TextoFecha gives it, written as the day
        Sello,       // stamps and GUID: read only, the table writer sets them
        NuloSiCero,  // a reference where 0 means none: written as Null
        ConBlanco,   // a text the ledger stores followed by one blank
    };
    template <typename Clase>
    struct Columna {
        const char* nombre;
        std::variant<qint64 Clase::*, double Clase::*, QString Clase::*> campo;
        Uso uso = Uso::Dato;
    };
    template <typename Clase>
    using Columnas = std::vector<Columna<Clase>>;

    // A table's columns as the ledger's tables lay them out: its key first,
    // its own columns, then the stamps every table carries (Modificado,
    // Creado and its GUID).
    template <typename Clase>
    static Columnas<Clase> ConClaveYSellos(const char* clave, qint64 Clase::*campoClave, Columnas<Clase> propias,
                                           const char* guid, QString Clase::*campoGuid)
    {
        Columnas<Clase> k{{clave, campoClave, Uso::Clave}};
        k.insert(k.end(), propias.begin(), propias.end());
        k.push_back({"Modificado", &Clase::Modificado, Uso::Sello});
        k.push_back({"Creado", &Clase::Creado, Uso::Sello});
        k.push_back({guid, campoGuid, Uso::Sello});
        return k;
    }

    // The base of a table's owner: one row of the table on the caller's
    // connection, read and saved by the columns the owner declares
    // (`static const Columnas<Clase>& Columnas()`, one Clave and one Fecha)
    // and its descriptor (`static const FilaLibro::Tabla& Fila()`, whose
    // module names the failures), with the ledger's figures. The owner adds
    // its checks, mirrors and linked deletions.
    template <typename Clase>
    class Registro {
    public:
        explicit Registro(db::Connection& c) : m_c(c) {}

        const QString& Error() const { return m_error; }
        void setError(const QString& e) { m_error = e; }
        db::Connection& conexion() const { return m_c; }

        // The row's date against the ledger's closing.
        bool EsModificable() const
        {
            bool r = true;
            Atrapar(QStringLiteral("EsModificable"), [&] { r = LibroKardex::EsModificable(m_c, propia(Uso::Fecha)); });
            return r;
        }
        QDate ObtenerFechaCierre() const
        {
            QDate r(1899, 12, 30);
            Atrapar(QStringLiteral("ObtenerFechaCierre"), [&] { r = LibroKardex::FechaCierre(m_c); });
            return r;
        }
        // The item's latest count day on or before `dia` ("yyyy-MM-dd"), empty without one.
        QString ObtenerFechaInventarioPorElemento(qint64 id, const QDate& dia) const
        {
            QString r;
            AtraparFigura(QStringLiteral("ObtenerFechaInventarioPorElemento"), [&] {
                const auto f = LibroKardex::FechaInventario(m_c, id, dia);
                r = f ? f->toString(Qt::ISODate) : QString();
            });
            return r;
        }
        ParKardex ObtenerValorYCantidadInventarioPorFecha(qint64 id, const QDate& dia) const
        {
            ParKardex r;
            AtraparFigura(QStringLiteral("ObtenerValorYCantidadInventarioPorFecha"),
                    [&] { r = LibroKardex::ParInventario(m_c, id, dia); });
            return r;
        }
        ParKardex ObtenerValorYCantidadEntradasPorFecha(qint64 id, const QDate& dia) const
        {
            ParKardex r;
            Atrapar(QStringLiteral("ObtenerValorYCantidadEntradasPorFecha"),
                    [&] { r = LibroKardex::ParEntradas(m_c, id, dia); });
            return r;
        }
        ParKardex ObtenerValorYCantidadSalidasPorFecha(qint64 id, const QDate& dia) const
        {
            ParKardex r;
            Atrapar(QStringLiteral("ObtenerValorYCantidadSalidasPorFecha"),
                    [&] { r = LibroKardex::ParSalidas(m_c, id, dia); });
            return r;
        }
        double ObtenerDisponibleEnFecha(qint64 id, const QDate& dia) const
        {
            double r = 0;
            Atrapar(QStringLiteral("ObtenerDisponibleEnFecha"), [&] { r = LibroKardex::Disponible(m_c, id, dia); });
            return r;
        }
        double ObtenerValorPonderadoEnFecha(qint64 id, const QDate& dia) const
        {
            double r = 0;
            Atrapar(QStringLiteral("ObtenerValorPonderadoEnFecha"),
                    [&] { r = LibroKardex::ValorPonderado(m_c, id, dia); });
            return r;
        }

        // Saved by its key (FilaLibro::Guardar): updated when stored, else
        // inserted and the key taken from the insert.
        bool Guardar() { return GuardarFila(); }

        // The row whose key is `id` goes, its tombstone first.
        bool Eliminar(qint64 id) { return BorrarFila(QStringLiteral("Eliminar"), id); }

        // The row that mirrors another ledger's row goes: `iniciar` finds it
        // by that row's key `id`. None is nothing to do; one in a closed
        // month stays, with `cerrada` as the error.
        bool EliminarEspejo(void (Clase::*iniciar)(qint64), qint64 id, const QString& cerrada)
        {
            m_error.clear();
            Clase espejo(m_c);
            (espejo.*iniciar)(id);
            const qint64 clave = espejo.clave();
            if (clave <= 0)
                return true;
            if (!espejo.EsModificable()) {
                m_error = cerrada;
                return false;
            }
            return Eliminar(clave);
        }

    protected:
        ~Registro() = default;

        // The checks of a supplies row, in order: a full day in an open month
        // (`cerrada()` the message, asked only then), the item, a quantity
        // over zero, the owner's own checks (`propias`, adding to Error) and
        // a login allowed to record it (`movimientos`: "entradas", ...). A
        // row that passes takes the login's user.
        template <typename Cerrada, typename Propias>
        bool ValidarMovimiento(std::shared_ptr<CLoginInterno>& login, qint64 idElemento, double cantidad,
                               Cerrada&& cerrada, Propias&& propias, const QString& movimientos)
        {
            const QString kCrLf = QStringLiteral("\r\n");
            Clase& yo = static_cast<Clase&>(*this);
            m_error = basFunciones::ValidarFechaCompleta(yo.Fecha);
            if (m_error.isEmpty() && !EsModificable())
                m_error += cerrada() + kCrLf;
            if (idElemento == 0)
                m_error += QStringLiteral("Debe seleccionar un insumo") + kCrLf;
            if (!(cantidad > 0))
                m_error += QStringLiteral("Debe ingresar una cantidad mayor a cero") + kCrLf;
            propias();
            if (!basLoginInterno::ValidarLoginInterno(login))
                m_error += QStringLiteral("No está autorizado para registrar ") + movimientos + QStringLiteral(" de kárdex.") + kCrLf;
            if (!m_error.isEmpty())
                return false;
            yo.Usuario = login ? login->Usuario() : QString();
            return true;
        }

        // The row linked to another ledger's row goes: `iniciar` finds it by
        // that row's key `id`, and a row whose `vinculo` is not set is nothing
        // to do. Its rows by `columna` go with what `tambien` takes along, in
        // one transaction; after a failure (trapped under `procedimiento`)
        // the error is `fallo`.
        template <typename F>
        bool EliminarVinculada(const QString& procedimiento, void (Clase::*iniciar)(qint64), qint64 Clase::*vinculo,
                               const QString& columna, qint64 id, const QString& fallo, F&& tambien)
        {
            Clase fila(m_c);
            (fila.*iniciar)(id);
            if (fila.*vinculo <= 0)
                return true;
            const bool ok = Atrapar(procedimiento, [&] {
                db::Transaction t(m_c.shared_from_this());
                FilaLibro::BorrarPor(m_c, Clase::Fila(), columna, id);
                tambien(fila);
                t.commit();
            });
            if (!ok)
                m_error = fallo;
            return ok;
        }

        // The first row (by key) where `donde` holds, `valor` bound, into the
        // fields; false without one or after a failure (trapped under
        // `procedimiento`).
        bool Cargar(const QString& procedimiento, const QString& donde, const QVariant& valor)
        {
            bool hay = false;
            Atrapar(procedimiento, [&] {
                QStringList nombres;
                QString clave;
                for (const auto& col : Clase::Columnas()) {
                    nombres << QLatin1String(col.nombre);
                    if (col.uso == Uso::Clave)
                        clave = QLatin1String(col.nombre);
                }
                const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                                        .arg(nombres.join(QStringLiteral(", ")), Clase::Fila().tabla, donde, clave);
                hay = FilaLibro::Leer(m_c, sql, valor, [&](const FilaLibro::Columnas& f) {
                    int i = 0;
                    for (const auto& col : Clase::Columnas())
                        leer(col, f, i++);
                });
            });
            return hay;
        }

        // Saved by its key (FilaLibro::Guardar): updated when stored, else
        // inserted and the key taken from the insert.
        bool GuardarFila()
        {
            Clase& yo = static_cast<Clase&>(*this);
            qint64* clave = nullptr;
            for (const auto& col : Clase::Columnas())
                if (col.uso == Uso::Clave)
                    clave = &(yo.*std::get<qint64 Clase::*>(col.campo));
            return FilaLibro::Guardar(m_c, Clase::Fila(), *clave, propia(Uso::Fecha), m_error, [&](const QDate& dia) {
                EscritorTabla::Valores v;
                for (const auto& col : Clase::Columnas())
                    if (col.uso != Uso::Clave && col.uso != Uso::Sello)
                        v.emplace_back(QLatin1String(col.nombre), escribir(col, dia));
                return v;
            });
        }

        // The row whose key is `id` goes, its tombstone first.
        bool BorrarFila(const QString& procedimiento, qint64 id)
        {
            return Atrapar(procedimiento, [&] { FilaLibro::Borrar(m_c, Clase::Fila(), id); });
        }

        template <typename F>
        bool Atrapar(const QString& procedimiento, F&& f) const
        {
            return AtraparErrores(procedimiento, Clase::Fila().modulo, std::forward<F>(f), Clase::Fila().paso);
        }
        // The count's figures: an owner whose figures log under a module of
        // their own names it (`static QString ModuloFiguras()`).
        template <typename F>
        bool AtraparFigura(const QString& procedimiento, F&& f) const
        {
            if constexpr (requires { Clase::ModuloFiguras(); })
                return AtraparErrores(procedimiento, Clase::ModuloFiguras(), std::forward<F>(f), Clase::Fila().paso);
            else
                return Atrapar(procedimiento, std::forward<F>(f));
        }

        db::Connection& m_c;
        QString m_error;

    private:
        qint64 clave() const
        {
            const Clase& yo = static_cast<const Clase&>(*this);
            for (const auto& col : Clase::Columnas())
                if (col.uso == Uso::Clave)
                    return yo.*std::get<qint64 Clase::*>(col.campo);
            return 0;
        }

        QString propia(Uso uso) const
        {
            const Clase& yo = static_cast<const Clase&>(*this);
            for (const auto& col : Clase::Columnas())
                if (col.uso == uso)
                    return yo.*std::get<QString Clase::*>(col.campo);
            return {};
        }

        void leer(const Columna<Clase>& col, const FilaLibro::Columnas& f, int i)
        {
            Clase& yo = static_cast<Clase&>(*this);
            if (const auto n = std::get_if<qint64 Clase::*>(&col.campo))
                yo.**n = f.n(i);
            else if (const auto d = std::get_if<double Clase::*>(&col.campo))
                yo.**d = f.d(i);
            else
                yo.*std::get<QString Clase::*>(col.campo) = col.uso == Uso::Fecha ? f.fecha(i) : f.t(i);
        }

        QVariant escribir(const Columna<Clase>& col, const QDate& dia) const
        {
            const Clase& yo = static_cast<const Clase&>(*this);
            if (col.uso == Uso::Fecha)
                return dia;
            if (const auto n = std::get_if<qint64 Clase::*>(&col.campo)) {
                const qint64 v = yo.**n;
                return col.uso == Uso::NuloSiCero && v <= 0 ? QVariant() : QVariant(v);
            }
            if (const auto d = std::get_if<double Clase::*>(&col.campo))
                return yo.**d;
            const QString& t = yo.*std::get<QString Clase::*>(col.campo);
            return col.uso == Uso::ConBlanco ? t + QLatin1Char(' ') : t;
        }
    };
};

using LibroInsumos = LibroKardex<ReglasKardex::kKardex>;
using LibroSemen = LibroKardex<ReglasKardex::kSemen>;
using LibroEmbriones = LibroKardex<ReglasKardex::kEmbrion>;
