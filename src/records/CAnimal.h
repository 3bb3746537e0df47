#pragma once

#include "core/PropietarioFilas.h"
#include "records/AlcanceAnimales.h"
#include "records/basAnimales.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Statement;
}

// One animal of a farm file held in memory: a live animal, a semen straw
// recorded as a sire (EsPajilla), or an animal not stored yet.
//
// Conventions kept by every member:
//   - ids, values and type ids are doubles, -1 while unset; the breed
//     numerators, denominators and idTipoNacimiento start at 0;
//   - booleans are stored -1/0; Sexo true is a female;
//   - dates are held as "dd/MM/yyyy" text; a date getter on an empty text
//     throws db::Error 13 (FechaDestete answers the zero date instead);
//   - every text and date reaches the database as a bound value.
//
// What a save writes. The object remembers which columns of its row it
// loaded (non-null in the file) or was given through a setter. Re-saving a
// stored animal writes only those columns, so a column nobody loaded or set
// keeps what the file holds; a new row gets every column.
//
// The object works on its own connection (Conexion: the open farm's unless a
// caller builds it on another). When the open farm is closed and reopened,
// an object bound to it takes the new connection and repeats the failing
// step once; an object bound to another farm file is never re-pointed.
// Every read runs under the one error trap; LecturaFallida tells a caller
// that an answer came from a failed step, not from the file.
//
// The implementation is split by theme: CAnimal.cpp (properties, creation,
// loading, coded attributes, breed composition), CAnimalGrabar.cpp (saves,
// straws, deleting, reviving, names, newborn), CAnimalBuscar.cpp (look-ups,
// age, value, category, last events, pedigree, family, numbers).
class CAnimal {
public:
    // The animals' rows the castration list saves: a castration date (a
    // valid day up to today, or none) and the name, never empty. Rows are
    // neither added nor deleted there, and no other column is written.
    class FilasCastracion : public PropietarioFilas {
    public:
        FilasCastracion() : PropietarioFilas(QStringLiteral("Animales")) {}
        qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
        void Eliminar(db::Connection& c, qint64 fila) override;

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    CAnimal();
    explicit CAnimal(db::Connection& c);

    // ----- Properties (interface order) -----
    // Null while no farm is open (the default object).
    std::shared_ptr<db::Connection> Conexion() const { return m_c; }
    void setConexion(db::Connection& c);
    // True once a step of this object failed (the handler told): an answer
    // read since may be a default, not data. An animal a look-up returns
    // carries its look-up's failure.
    bool LecturaFallida() const { return m_fallos > 0; }

    QString Madre() const { return m_madre; }
    void setMadre(const QString& v) { m_madre = v; }
    QString Familia() const { return m_familia; }
    void setFamilia(const QString& v) { m_familia = v; marcar(cFamilia); }
    QString Padre() const { return m_padre; }
    void setPadre(const QString& v) { m_padre = v; }
    QString MensajeError() const { return m_mensajeError; }
    QVariant FechaSalidaTemp() const { return m_fechaSalidaTemp; }
    void setFechaSalidaTemp(const QVariant& v) { m_fechaSalidaTemp = v; }

    double IDAnimal() const { return m_idAnimal; }
    void setIDAnimal(double v) { m_idAnimal = v; }
    QString NombreAnimal() const { return m_nombre; }
    void setNombreAnimal(const QString& v) { m_nombre = v; marcar(cNombre); }
    QString NombreAlternoAnimal() const { return m_nombreAlterno; }
    void setNombreAlternoAnimal(const QString& v) { m_nombreAlterno = v; marcar(cNombreAlterno); }
    bool Sexo() const { return m_sexo; }
    void setSexo(bool v) { m_sexo = v; marcar(cSexo); }
    QString SexoNombre() const;
    bool EsPajilla() const { return m_esPajilla; }
    void setEsPajilla(bool v) { m_esPajilla = v; marcar(cEsPajilla); }
    bool EsNuevoAnimal() const { return m_esNuevo; }
    void setEsNuevoAnimal(bool v) { m_esNuevo = v; }

    QDate FechaNacimiento() const { return leerFecha(m_fNacimiento); }
    void setFechaNacimiento(const QDate& d) { m_fNacimiento = textoFecha(d); marcar(cNacimiento); }
    QString sFechaNacimiento() const { return m_fNacimiento; }
    QDate FechaRegistro() const { return leerFecha(m_fRegistro); }
    void setFechaRegistro(const QDate& d) { m_fRegistro = textoFecha(d); marcar(cFechaRegistro); }

    double ValorIngreso() const { return m_valorIngreso; }
    void setValorIngreso(double v) { m_valorIngreso = v; marcar(cValorIngreso); }
    double ValorActual() const { return m_valorActual; }
    void setValorActual(double v) { m_valorActual = v; marcar(cValorActual); }
    double ValorSalida() const { return m_valorSalida; }
    void setValorSalida(double v) { m_valorSalida = v; marcar(cValorSalida); }

    double idMotivoIngreso() const { return m_idMotivoIngreso; }
    void setidMotivoIngreso(double v) { m_idMotivoIngreso = v; marcar(cMotivoDeIngreso); }
    QString MotivoIngreso() const;
    void setMotivoIngreso(const QString& nombre);
    void setPresenteTexto(const QString& texto);
    bool Presente() const { return m_presente; }
    void setPresente(bool v) { m_presente = v; }
    QDate FechaIngresoGranja() const { return leerFecha(m_fIngresoGranja); }
    void setFechaIngresoGranja(const QDate& d) { m_fIngresoGranja = textoFecha(d); marcar(cFechaIngresoGranja); }
    QString sFechaIngresoGranja() const { return m_fIngresoGranja; }
    double IDMotivoSalida() const { return m_idMotivoSalida; }
    void setIDMotivoSalida(double v) { m_idMotivoSalida = v; marcar(cMotivoSalida); }
    QDate FechaSalidaGranja() const { return leerFecha(m_fSalidaGranja); }
    void setFechaSalidaGranja(const QDate& d) { m_fSalidaGranja = textoFecha(d); marcar(cFechaDeSalida); }
    QString sFechaSalidaGranja() const { return m_fSalidaGranja; }
    void setsFechaSalidaGranja(const QString& t) { m_fSalidaGranja = t; marcar(cFechaDeSalida); }
    QString NumeroRegistro() const { return m_numeroRegistro; }
    void setNumeroRegistro(const QString& v) { m_numeroRegistro = v; marcar(cNumAsoc); }
    QString NumeroSiniiga() const { return m_numeroSiniiga; }
    void setNumeroSiniiga(const QString& v) { m_numeroSiniiga = v; m_siniigaConocido = true; }
    QDate FechaIngresoSistema() const { return leerFecha(m_fIngresoSistema); }
    void setFechaIngresoSistema(const QDate& d) { m_fIngresoSistema = textoFecha(d); marcar(cIngresoSistema); }
    QString sFechaIngresoSistema() const { return m_fIngresoSistema; }
    void setsIngresoSistema(const QString& t) { m_fIngresoSistema = t; marcar(cIngresoSistema); }
    QString Puntaje() const { return m_puntaje; }
    void setPuntaje(const QString& v) { m_puntaje = v; marcar(cPuntaje); }
    double IdPadre() const { return m_idPadre; }
    void setIdPadre(double v) { m_idPadre = v; marcar(cIDPadre); }
    double IdMadre() const { return m_idMadre; }
    void setIdMadre(double v) { m_idMadre = v; marcar(cIDMadre); }
    double idTipoConcepcion() const { return m_idTipoConcepcion; }
    void setidTipoConcepcion(double v) { m_idTipoConcepcion = v; marcar(cidTipoConcepcion); }
    double IDTipoServicio() const { return m_idTipoServicio; }
    void setIDTipoServicio(double v) { m_idTipoServicio = v; marcar(cIDTipoServicio); }
    QString NombreFamiliar() const { return m_nombreFamiliar; }
    void setNombreFamiliar(const QString& v) { m_nombreFamiliar = v; m_orejeraConocida = true; }
    QString CertificadoADN() const { return m_certificadoADN; }
    void setCertificadoADN(const QString& v) { m_certificadoADN = v; }
    QString TipoConcepcion() const;
    void setTipoConcepcion(const QString& texto);
    QString TipoServicio() const;
    void setTipoServicio(const QString& texto);
    double idTipoDestete() const { return m_idTipoDestete; }
    void setidTipoDestete(double v) { m_idTipoDestete = v; marcar(cidTipoDestete); }
    QString TipoDestete() const;
    void setTipoDestete(const QString& texto);
    double idTipoNacimiento() const { return m_idTipoNacimiento; }
    void setidTipoNacimiento(double v) { m_idTipoNacimiento = v; marcar(cIDTipoNacimiento); }
    QString TipoNacimiento() const;
    void setTipoNacimiento(const QString& codigo);
    double idPosicionPrefijo() const { return m_idPosicionPrefijo; }
    void setidPosicionPrefijo(double v) { m_idPosicionPrefijo = v; marcar(cidPosicionPrefijo); }
    QString PosicionPrefijo() const;
    void setPosicionPrefijo(const QString& posicion);
    double IdPosConsLetra() const { return m_idPosConsLetra; }
    void setIdPosConsLetra(double v) { m_idPosConsLetra = v; marcar(cidPosConsLetra); }
    double idPosicIdentif() const { return m_idPosicIdentif; }
    void setidPosicIdentif(double v) { m_idPosicIdentif = v; marcar(cidPosIdentif); }
    QString Comentarios() const { return m_comentarios; }
    void setComentarios(const QString& v) { m_comentarios = v; marcar(cComentarios); }
    QString Color() const { return m_color; }
    void setColor(const QString& v) { m_color = v; marcar(cColor); }
    QString NumeroAsociacionPadre() const { return m_numAsocPadre; }
    void setNumeroAsociacionPadre(const QString& v) { m_numAsocPadre = v; marcar(cNumAsocPadre); }
    QString NumeroAsociacionMadre() const { return m_numAsocMadre; }
    void setNumeroAsociacionMadre(const QString& v) { m_numAsocMadre = v; marcar(cNumAsocMadre); }
    bool EsReproductor() const { return m_esReproductor; }
    void setEsReproductor(bool v) { m_esReproductor = v; marcar(cRep); }
    bool EsEmbrion() const { return m_esEmbrion; }
    void setEsEmbrion(bool v) { m_esEmbrion = v; marcar(cTransferenciaEmbrion); marcar(cMadreReceptora); }
    double IdMadreReceptora() const { return m_idMadreReceptora; }
    void setIdMadreReceptora(double v) { m_idMadreReceptora = v; marcar(cMadreReceptora); }
    QString EdadEmbrion() const { return m_edadEmbrion; }
    void setEdadEmbrion(const QString& v) { m_edadEmbrion = v; marcar(cMadreReceptora); }
    bool EsCastrado() const { return m_esCastrado; }
    void setEsCastrado(bool v) { m_esCastrado = v; }
    double IdTipoParto() const { return m_idTipoParto; }
    void setIdTipoParto(double v) { m_idTipoParto = v; marcar(cIDTipoParto); }
    QString TipoParto() const;
    void setTipoParto(const QString& descripcion);
    QString Microchip() const { return m_microchip; }
    void setMicrochip(const QString& v) { m_microchip = v; marcar(cNumeroMicrochip); }
    QString NumeroParto() const { return m_numeroParto; }
    void setNumeroParto(const QString& v) { m_numeroParto = v; }
    QDate FechaParto() const { return leerFecha(m_fParto); }
    void setFechaParto(const QDate& d) { m_fParto = textoFecha(d); }
    QString sFechaParto() const { return m_fParto; }
    QDate FechaCastrado() const { return leerFecha(m_fCastrado); }
    void setFechaCastrado(const QDate& d) { m_fCastrado = textoFecha(d); }
    QDate FechaDestete() const;  // the zero date when empty
    void setFechaDestete(const QDate& d) { m_fDestete = textoFecha(d); marcar(cFechaDestete); }
    QString sFechaDestete() const { return m_fDestete; }
    void setsFechaDestete(const QString& t) { m_fDestete = t; marcar(cFechaDestete); }
    QDate FechaEntrada() const { return leerFecha(m_fEntrada); }
    void setFechaEntrada(const QDate& d) { m_fEntrada = textoFecha(d); }
    QString FechaUltimaValorizacion() const { return m_fUltimaValorizacion; }
    void setFechaUltimaValorizacion(const QString& v) { m_fUltimaValorizacion = v; marcar(cFechaUltimaValorizacion); }
    QString GuidAnimalOrigen() const { return m_guidAnimalOrigen; }
    void setGuidAnimalOrigen(const QString& v) { m_guidAnimalOrigen = v; marcar(cGuidAnimalOrigen); }

    // Breed slots k = 1..4 (the numbered properties RazaPrefijo1..4,
    // Raza1..4, IDRaza1..4, Num1..4, Den1..4, PorcentajeRaza1..4).
    QString RazaPrefijo(int k) const;
    void setRazaPrefijo(int k, const QString& prefijo);
    QString Raza(int k) const;
    void setRaza(int k, const QString& nombre);
    double IDRaza(int k) const { return m_idRaza[idx(k)]; }
    void setIDRaza(int k, double v) { m_idRaza[idx(k)] = v; m_razaTocada = true; }
    double Num(int k) const { return m_num[idx(k)]; }
    void setNum(int k, double v) { m_num[idx(k)] = v; m_razaTocada = true; }
    double Den(int k) const { return m_den[idx(k)]; }
    void setDen(int k, double v) { m_den[idx(k)] = v; m_razaTocada = true; }
    double PorcentajeRaza(int k) const { return m_porcentaje[idx(k)]; }
    void setPorcentajeRaza(int k, double p);

    // ----- Methods -----
    // Breed-registry selections: the inventory view and the registration
    // work table (after setting the listing period to the last 1825 days),
    // as statements ready to step on the animal's connection; none when the
    // read failed (the handler told).
    std::optional<db::Statement> AnimalesInventarioIlvo();
    std::optional<db::Statement> AnimalesParaRegistroIlvo();

    // The first problem of a new animal's data as a message ending in CR LF,
    // "" when the data pass. Checking never writes: a straw is stored by
    // GrabarPajilla, called by the caller after a passed check.
    QString validarDatosAnimal(const QString& strNombre, bool EsPajilla, const QString& strRaza,
                               const QString& strFechaDestete, bool bolSexo);

    void CalcularUltimoParto();

    // Stores the animal with the rows that hang on it, in one transaction.
    // A new object (IDAnimal -1) whose name is already stored updates that
    // animal only when `actualizarSiExiste` (imports); otherwise nothing is
    // written and the answer is false with ErrorGrabacion() saying why. An
    // empty name is refused the same way. False once any step failed.
    bool GrabarAnimal(bool actualizarSiExiste = false);
    // Why the last save refused to write ("" after a save that wrote).
    QString ErrorGrabacion() const { return m_errorGrabacion; }

    void GrabarSoloNombre();
    void GrabarFamilia();
    void GrabarIdentificacion();
    void GrabarNombreIdentificacion();

    // Look-ups every other area uses.
    double BuscarConsecutivoAnimal();
    double BuscarConsecutivoAnimalAsociacion();
    std::shared_ptr<CAnimal> BuscarAnimal(long idAnimal, bool buscarPadres);
    std::shared_ptr<CAnimal> BuscarAnimalCorto(long idAnimal, bool buscarPadres);
    // The animal with the chip, typed either way; of several, the present one,
    // then the lowest number.
    std::shared_ptr<CAnimal> BuscarAnimalChip(const QString& chip, bool buscarPadres);
    std::shared_ptr<CAnimal> BuscarAnimalNumeroRegistro(const QString& numero, bool buscarPadres);
    std::shared_ptr<CAnimal> BuscarAnimalIdAnimalNombreYRegistroA(const QString& identificacion,
                                                                  const QString& orejera,
                                                                  const QString& registro);
    std::shared_ptr<CAnimal> BuscarAnimalNombreYNombreFamiliar(const QString& nombre, const QString& orejera,
                                                               bool buscarPadres);
    bool BuscarAnimalNombreExiste(const QString& nombre);
    long BuscarAnimalNombreExisteCuenta(const QString& nombre);
    std::shared_ptr<CAnimal> BuscarAnimalNombre(const QString& nombre, bool buscarPadres);
    std::shared_ptr<CAnimal> BuscarAnimalNombreYMadre(const QString& nombre, long idMadre, bool buscarPadres);

    int EdadAnimal(const QDate& fecha);
    double BuscarValorAnimalPorIdAnimal(long idAnimal, bool sexo, const QDate& fecha);
    double BuscarValorAnimal(const QDate& fecha);
    QString CategoriaAnimal(const QDate& fecha);

    // Records a semen straw as a sire. True when it ran to its end.
    bool GrabarPajilla();

    QString BuscarRazaCorta();
    QString BuscarRazaCortaId(long idAnimal);
    void BuscarRaza();
    QString BuscarRazaLarga(double idAnimal);

    // Last events: three texts each (see the .cpp for the positions).
    QStringList BuscarUltimoPesaje();
    QStringList BuscarLocalizacionActual();
    QStringList BuscarUltimoParto();
    QStringList BuscarUltimoCalorServicio();
    QStringList BuscarUltimaPalpacion();
    int BuscarDiasAbiertos();
    QStringList BuscarUltimoControlLechero();

    // Pedigree: positions 1-4 grandparents, 5-12 great-grandparents.
    std::shared_ptr<CAnimal> buscarAbuelo(long pIDAnimal, long pAntesesor);
    std::shared_ptr<CAnimal> buscarBisabuelo(long pIDAnimal, long pAntesesor);
    QString buscarAntepasado(long idAn, int antesesor);
    QString buscarAntepasadoNombreFamiliar(long idAn, int antesesor);
    QString buscarAntepasadoRegistro(long idAn, int antesesor);

    QDateTime ObtenerSalidaPosteriorOIgualAFecha(long pIDAnimal, const QDate& pFecha);
    long ObtenerIDPadre(long pIDAnimal);
    long ObtenerIDMadre(long pIDAnimal);
    QString ObtenerFamiliaAnimal(const QString& sFamiliaPropuesta);
    QString ObtenerValorEntrada(long pIDAnimal);
    QString ObtenerValorActual(long pIDAnimal);
    void AsignarFamilia(long pIDAnimal);
    QString ObtenerFamiliaAnimalPorIDAnimal(long pIDAnimal, const QString& sFamiliaPropuesta);
    long ObternerSiguienteIdAnimal();
    // On `pConexion`; an empty one is given the object's connection.
    long ObternerSiguienteIdAnimalDBFinca(std::shared_ptr<db::Connection>& pConexion);
    // Reference sires take the highest number + 2000 (2000 in an empty farm),
    // reference dams + 3000 (3000).
    long ObtenerSiguienteIdAnimalReferencia(bool esHembra);

    // Deletes the animal and the rows that hang on it (tombstones first),
    // in one transaction on the given farm file; binds the object to it.
    bool BorraAnimal(long idAnimal, db::Connection& finca);
    void RevivirAnimal(long idAnimal, db::Connection& finca);

    // AsignarGuionNombre on the object's file, through the error handler.
    void AsignarGuionNombreAnimal(long idAnimal);
    QString ObtenerNombreAnimal(long idAnimal);
    QString ObtenerNombreFamiliarAnimal(long idAnimal);
    QString ObtenerNombre(long idAnimal);

    // The entity's own newborn record: CrearCria with the record's rule
    // (ReglaCria::Ficha with `tipoParto`) on the open farm in one
    // transaction, then the dam's embryo transfers go, and the breed
    // message is shown. `nombre` receives the new number as text, `madre`
    // the genetic dam after an embryo transfer, `padre` the sire used (-1
    // when none). Returns the new number, 0 when no row was made.
    long CrearFichaAnimal(QString& nombre, int sexo, const QDate& nacimiento, long& madre, long& padre,
                          int motivoIngreso, int tipoParto);

    // Checks the breed slots and composes the animal's RazaAnimales row as
    // the pending composition; empty when a check failed (with its message).
    std::optional<ComposicionRaza> GenerarRaza();

    // Composition text of the given slots, "" when none has a numerator
    // above 0; `nombres` are the breed names of slots 1..4. A failure goes
    // to the handler under `procedimiento` of `modulo` (the record's own
    // module when empty).
    static QString TextoComposicion(const std::array<QVariant, 4>& num, const std::array<QVariant, 4>& den,
                                    const std::array<QVariant, 4>& nombres, const QString& procedimiento,
                                    const QString& modulo = {});

    // Writes of the animal's row for the windows that change one fact of it,
    // on the caller's connection (throw db::Error). The row is stamped by
    // the table writer.
    // The name; false when there is no such animal.
    static bool Renombrar(db::Connection& c, qint64 idAnimal, const QString& nombre);
    // An animal that leaves for another farm gives its name and ear tag
    // away: each gets one dash more than the farm's other animals bearing
    // it (none added when it ends in a dash already), and the row's name
    // follows the farm's main identification (name or ear tag). In a
    // savepoint; nothing changes when the animal is unknown.
    static void AsignarGuionNombre(db::Connection& c, qint32 idAnimal);

    // The facts of the row that events imply, defined with the table layer
    // (CAnimalFila.cpp) so the event owners there call them too.
    // The dam an offspring is given.
    static void AsignarMadre(db::Connection& c, qint32 idCria, qint32 idMadre);
    // The birth type read from the dam's birth (its number of offspring), for
    // an animal whose own is unset; false when the row was no longer unset.
    static bool PonerTipoParto(db::Connection& c, qint32 idAnimal, int idTipoParto);
    // Every animal with a row of Identificacion takes its name from column
    // `principal` of that row, and its alternate name from `alterna` when that
    // is given: one set-based pass, writing (with Modificado) only the animals
    // whose names change. Both must be real columns of Identificacion.
    // Only the animals `animal` names. Returns the animals written.
    static qint64 NombrarPorIdentificacion(db::Connection& c, const QString& principal, const QString& alterna = {},
                                           const AlcanceAnimales& animal = {});
    // The animal leaves on `fecha`: no longer present, with the exit's value,
    // destination and reason.
    static void RegistrarSalida(db::Connection& c, qint32 idAnimal, const QDate& fecha, const QVariant& valor,
                                const QVariant& destino, const QVariant& motivo);
    // Every animal of a key table (db::fillKeyTable's name) leaves on `fecha`
    // with `motivo` (NULL for none) and no exit value; its destination stays.
    static qint64 RegistrarSalidas(db::Connection& c, const QString& tablaClaves, const QDate& fecha,
                                   const QVariant& motivo);
    // The animal comes back on `fecha`: present again, no exit, entered on
    // that day with the value, origin and reason given.
    static void RegistrarReingreso(db::Connection& c, qint32 idAnimal, const QDate& fecha, const QVariant& valor,
                                   const QVariant& origen, const QVariant& motivo);
    // The purchase, current and exit values given (columns ValorIngreso,
    // ValorActual, ValorSalida only).
    static void PonerValores(db::Connection& c, qint64 idAnimal, const std::vector<std::pair<QString, QVariant>>& valores);
    // An animal known only by reference (a parent from outside the farm):
    // never present, gone on the day it is recorded.
    struct DatosReferencia {
        qint64 numero = 0;
        QString nombre, numeroAsociacion;
        bool esHembra = false;
        QDate nacimiento, ingresoGranja;
    };
    static void InsertarReferencia(db::Connection& c, const DatosReferencia& d);

    // Writes of the animal record window, on the caller's connection (throw
    // db::Error); the table writer checks the column names and stamps.
    // A new row with the given columns (GUID and Creado by the writer).
    static void InsertarFicha(db::Connection& c, const std::vector<std::pair<QString, QVariant>>& valores);
    // The given columns of the animal's row; false when there is no such row.
    static bool EscribirFicha(db::Connection& c, qint64 idAnimal, const std::vector<std::pair<QString, QVariant>>& valores);
    // The offspring of the dam (or sire) are stamped as changed, so the
    // other devices fetch them again. On the caller's connection.
    static void SellarCrias(db::Connection& c, qint64 idProgenitor, bool hembra);
    // The animal takes number `nuevo` (free: checked by the caller), and every
    // row naming it, in this file's tables, follows.
    static void Renumerar(db::Connection& c, qint64 anterior, qint64 nuevo);
    // The animal and its rows in every synchronised table that names it (each
    // tombstone first; also embryo transfers naming it as genetic dam), and
    // its place in the calvings' offspring slots. Refuses numbers <= 0.
    static void Eliminar(db::Connection& c, qint64 idAnimal);
    // The animal's own row alone, its tombstone first. On the caller's
    // connection; throws db::Error.
    static void BorrarFila(db::Connection& c, qint64 idAnimal);
    // The parents and the entry reason stored as Null, as files written
    // before those columns defaulted to 0 hold "none", set to 0; the rows
    // keep their stamps (the meaning stays). Columns the file lacks are
    // passed over.
    static void CeroEnVezDeNulo(db::Connection& c);

    // Writes of the entry rules
    // A newborn's record as the birth gives it; every field is written by
    // the one insert. Empty values stay NULL.
    struct DatosNacido {
        QString nombre;
        bool hembra = false;
        QDate nacimiento;
        int motivoIngreso = 1;
        QVariant idMadre, numAsocMadre, familia;
        QVariant idPadre, numAsocPadre;
        // An embryo transfer: the carrying dam and the embryo's age.
        bool transferencia = false;
        QVariant madreReceptora, edadEmbrion;
        // A young not born alive (Momia, Mortinato, No presente) is stored
        // with its code as its sex, absent and dead.
        std::optional<int> sexoNoVivo;
        // Further columns of the record's rule (place of birth, breeder,
        // types).
        EscritorTabla::Valores otros;
    };
    // Returns the new animal's number, the insert's key.
    static qint64 InsertarNacido(db::Connection& c, const DatosNacido& d);

    // The one birth path of every window (entry grid, multi-event entry,
    // captures, imports, the animal window): the newborn's Animales row (its
    // number is the insert's key), the dam or the embryo transfer's genetic
    // parents, family, the sire from the dam's services (MotivoIngreso 1),
    // its identification row named by the farm's main identification for
    // this animal alone, a calving-0 row for a female, paddock 1, the entry
    // "Nacimiento" and the breed composition. The dam's transfers stay for
    // her other offspring of the birth. On the caller's connection; throws
    // db::Error. `madre` returns the genetic dam after a transfer, `padre`
    // the sire used (-1 none).
    // `padreAceptado`: the sire the caller already settled from the services
    // (-1 none); empty: looked up here, asking the user when it is off the
    // expected date.
    struct Cria {
        long id = 0;
        QString raza;  // the breed composition's text; empty when none could be given
    };
    // Which rule makes the newborn. Entrada: the entry grid's birth (and the
    // windows that record births as it does). Ficha: the entity's own
    // newborn record, which also writes the breeder, farm, place of birth
    // and registering technician from the farm's data, the ear tag with the
    // name, the service type (1 a sire present or unknown, 2 a straw, 3 a
    // transferred embryo, 4 any other case) and the birth type, and takes
    // the sire from the conception service without a question.
    // Each birth window's own newborn: whether it gets its identification
    // row (and the farm-wide pass of the main identification), and which
    // family it takes from its dam.
    enum class FamiliaCria {
        NoVacia,          // the dam's family when it holds more than blanks
        DeLaMadre,        // the dam's family as stored, blank included
        DeLaMadreOVacia,  // the dam's family when not empty, else empty text
        Ninguna,          // none
    };
    struct ReglaCria {
        bool ficha = false;
        int tipoParto = 0;  // IDTipoParto, Ficha only
        bool identificacion = true;
        FamiliaCria familia = FamiliaCria::NoVacia;
        bool origenNacimiento = true;  // the entry row's `Origen` "Nacimiento"
        // Only a transfer that names its genetic dam makes the newborn an
        // embryo's; otherwise any transfer of the dam does, the genetic dam
        // then unknown.
        bool transferenciaConMadre = false;
        static ReglaCria Entrada() { return {}; }
        // The file import: the dam's family, empty text when she has none,
        // an entry row of reason and date alone, and no identification row.
        static ReglaCria Importacion() { return {false, 0, false, FamiliaCria::DeLaMadreOVacia, false, true}; }
        // The record takes the dam's family as the family look-up gives it
        // (empty text when she has none) and the parents' registry numbers
        // as text, empty when they have none.
        static ReglaCria Ficha(int tipoParto) { return {true, tipoParto, true, FamiliaCria::DeLaMadreOVacia, true, true}; }
    };
    // Runs one numbered step of the newborn's writes and reads under the
    // caller's own trap (the record's steps 1 to 14). Empty: each statement
    // runs as it is and a failure reaches the caller's trap whole.
    using PasoCria = std::function<void(int paso, const std::function<void()>& sentencia)>;
    static Cria CrearCria(db::Connection& c, const QString& nombre, int sexo, const QDate& nacimiento, long& madre,
                          long& padre, int motivoIngreso, std::optional<long> padreAceptado = std::nullopt,
                          const ReglaCria& regla = ReglaCria::Entrada(), const PasoCria& pasos = {});
    // The sire the dam's services give a birth on `nacimiento`: the latest
    // service that can have given it, by the farm's gestation length; -1 when
    // there is none or no length. `fueraDeFecha` when the service lies more
    // than 15 days off the expected one: the user accepts it or not.
    struct PadreDeServicios {
        long padre = -1;
        bool fueraDeFecha = false;
    };
    static PadreDeServicios BuscarPadreDeServicios(db::Connection& c, long madre, const QDate& nacimiento);
    static const QString kPreguntaPadre;
    // The dam carries a transferred embryo: its parents are the newborns'.
    // `conMadre`: only a transfer that names its genetic dam counts.
    static bool TieneTransferencia(db::Connection& c, long madre, bool conMadre);
    // The message of a newborn whose breed could not be given.
    static const QString kSinRazaCria;
    // The weaning date on the animal's record, and its weaning type unless
    // `tipo` is empty (a NULL QVariant clears it).
    static void RegistrarDestete(db::Connection& c, qint32 idAnimal, const QDate& fecha, const std::optional<QVariant>& tipo);

private:
    enum Col {
        cNombre, cNumAsoc, cNombreAlterno, cSexo, cEsPajilla, cNacimiento, cIngresoSistema, cFechaRegistro,
        cFechaDestete, cColor, cIDPadre, cNumAsocPadre, cIDMadre, cNumAsocMadre, cPuntaje, cRep,
        cTransferenciaEmbrion, cMadreReceptora, cFechaIngresoGranja, cMotivoDeIngreso, cFechaDeSalida,
        cMotivoSalida, cIDTipoParto, cidTipoConcepcion, cidTipoDestete, cidPosicionPrefijo, cidPosConsLetra,
        cidPosIdentif, cValorIngreso, cValorActual, cValorSalida, cIDTipoServicio, cFamilia, cComentarios,
        cNumeroMicrochip, cIDTipoNacimiento, cGuidAnimalOrigen, cFechaUltimaValorizacion, cNumCols
    };

public:
    // One row read from the database, columns by name (case ignored).
    class Fila {
    public:
        QVariant operator[](const QString& columna) const { return m_v.value(columna.toLower()); }
        bool tiene(const QString& columna) const { return m_v.contains(columna.toLower()); }
        void poner(const QString& columna, const QVariant& v) { m_v.insert(columna.toLower(), v); }
        QVariant porPosicion(int i) const { return i >= 0 && i < m_orden.size() ? m_v.value(m_orden[i]) : QVariant(); }
        void ordenar(const QStringList& orden) { m_orden = orden; }

    private:
        QHash<QString, QVariant> m_v;
        QStringList m_orden;
    };

    // Day-first date text and back.
    static QString textoFecha(const QDate& d);
    static QDate fechaDeTexto(const QString& t);  // invalid for "" or a non-date
    static QDate FechaCero() { return QDate(1899, 12, 30); }

private:
    friend class CAnimalPrueba;
    static int idx(int k);
    static QDate leerFecha(const QString& t);  // throws 13 when not a date
    void marcar(Col c) { m_conocidas.set(c); }
    bool conocida(Col c) const { return m_conocidas.test(c); }
    void crear();

    // Database access on Conexion / the open farm.
    std::shared_ptr<db::Connection> con() const;
    static std::shared_ptr<db::Connection> conFinca();
    std::optional<Fila> fila(const QString& sql, const QVariantList& p = {}) const;
    std::vector<Fila> filas(const QString& sql, const QVariantList& p = {}) const;
    QVariant escalar(const QString& sql, const QVariantList& p = {}) const;
    qint64 ejecutar(const QString& sql, const QVariantList& p = {}) const;
    static std::optional<Fila> filaEn(db::Connection& c, const QString& sql, const QVariantList& p);

    // Runs one step: a failure goes to the central handler (after one
    // silent rebind when the open farm's handle was renewed) and the answer
    // is obeyed: retry, go on (false), or leave (throws Salida).
    struct Salida {};
    template <class F>
    bool paso(const QString& procedimiento, int numeroPaso, F&& f, const QString& modulo = QStringLiteral("CAnimal"));
    // A "last event" answer: three texts that `llenar` fills in one trapped
    // step; an empty list when the trap leaves.
    template <class F>
    QStringList ultimoEvento(const QString& procedimiento, F&& llenar);
    bool recuperarManejador();
    // A new object on this one's connection, bound the same way.
    std::shared_ptr<CAnimal> enLaMismaConexion() const;

    // Tombstones of the rows of catalogue table `tabla` meeting `condicion`,
    // then their deletion; inside the caller's transaction.
    void eliminarConRegistro(db::Connection& c, int tabla, const QString& condicion, const QVariantList& p);

    void CargarPropiedades(const Fila& f, CAnimal& destino, bool buscarPadres, bool cargaCompleta);
    std::shared_ptr<CAnimal> buscarPorCondicion(const QString& procedimiento, const QString& sql,
                                                const QVariantList& p, bool buscarPadres, bool completa);
    double siguienteNumero(db::Connection& c, double incremento, double vacio) const;
    bool cargarLocalizacion(bool alta);
    bool ubicarEnPotrero(bool alta);
    // `procedimiento` names the trap (empty: buscarAbuelo or buscarBisabuelo
    // by the position); `salio` is set when the handler said to leave.
    std::shared_ptr<CAnimal> antepasado(long idAnimal, int posicion, const QString& procedimiento = {},
                                        bool* salio = nullptr);
    // The text one of the ancestor's fields gives, as the text look-ups do.
    QString textoAntepasado(long idAnimal, int posicion, const char* procedimiento, QString (CAnimal::*campo)() const);
    QString familiaDe(long idAnimal, const QString& propuesta, const QString& procedimiento);
    void guardarIdentificacion(db::Connection& c, long idAnimal, const QVariantMap& columnas);
    static QString escaparLike(const QString& t);

    // Save steps.
    void grabarEntrada(const Fila& leida, bool& cambio);
    void grabarMotivoSalida(const Fila& leida, bool& cambio);
    void grabarDestete(const Fila& leida, bool& cambio);
    void grabarFechaSalida(const Fila& leida, bool& cambio);
    void grabarIdentificaciones(const Fila& leida);
    void grabarFilaCompleta();
    void grabarPartos(bool cambio);
    void grabarRegistroPadres();
    // A straw's save writes a named parent's number (sire, then dam).
    void grabarRegistroPadrePajilla(double padre, const QString& numero);
    void grabarRaza(bool eraNuevo);

    std::shared_ptr<db::Connection> m_c;
    QString m_ruta;          // the file Conexion points at
    bool m_deFinca = true;   // Conexion is the open farm's
    int m_fallos = 0;        // steps that failed
    std::bitset<cNumCols> m_conocidas;
    bool m_razaTocada = false;
    bool m_orejeraConocida = false;   // ear tag loaded or set
    bool m_siniigaConocido = false;
    bool m_fallo = false;
    QString m_errorGrabacion;
    int m_paso = -1;

    QString m_madre, m_familia, m_padre, m_mensajeError;
    QVariant m_fechaSalidaTemp;
    double m_idAnimal = -1;
    QString m_nombre, m_nombreAlterno;
    bool m_sexo = false, m_esPajilla = false, m_esNuevo = true;
    QString m_fNacimiento, m_fRegistro;
    double m_valorIngreso = -1, m_valorActual = -1, m_valorSalida = -1;
    double m_idMotivoIngreso = -1;
    bool m_presente = true;
    QString m_fIngresoGranja;
    double m_idMotivoSalida = -1;
    QString m_fSalidaGranja, m_numeroRegistro, m_numeroSiniiga, m_fIngresoSistema, m_puntaje;
    double m_idPadre = -1, m_idMadre = -1, m_idTipoConcepcion = -1, m_idTipoServicio = -1;
    QString m_nombreFamiliar, m_certificadoADN;
    double m_idTipoDestete = -1, m_idTipoNacimiento = 0, m_idPosicionPrefijo = -1, m_idPosConsLetra = -1,
           m_idPosicIdentif = -1;
    QString m_comentarios, m_color, m_numAsocPadre, m_numAsocMadre;
    bool m_esReproductor = false, m_esEmbrion = false, m_esCastrado = false;
    double m_idMadreReceptora = -1;
    QString m_edadEmbrion;
    double m_idTipoParto = -1;
    QString m_microchip, m_numeroParto, m_fParto, m_fCastrado, m_fDestete, m_fEntrada;
    QString m_fUltimaValorizacion, m_guidAnimalOrigen;
    std::array<double, 4> m_idRaza{-1, -1, -1, -1};
    std::array<double, 4> m_num{0, 0, 0, 0};
    std::array<double, 4> m_den{0, 0, 0, 0};
    std::array<double, 4> m_porcentaje{-1, -1, -1, -1};
};
