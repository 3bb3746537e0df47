#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

// The look-ups of the basFunciones module over the open farm, and the
// device battery icons of the main window's ribbon.
//
// Table, column, condition and order texts are the callers' own constants
// (a table may be a join, a condition any SQL after WHERE); a text or number
// that comes from the user is always bound as a value. Both connection kinds
// (0 ADO, any other DAO) reach the same farm file.
namespace basFunciones {

// The catalogue look-up: the name column of the first row of a catalogue
// table whose code column equals `codigo`; null when no row has it. Table
// and column names are the callers' constants; the code is bound. Throws
// db::Error. Every look-up of a code's name goes through here.
QVariant NombreDeCodigo(db::Connection& c, const QString& tabla, const QString& campoCodigo,
                        const QString& campoNombre, const QVariant& codigo);

// The text column of the first row whose id column equals `id`; "" when there
// is none or after a failure (handler: "HallarDescripcion").
QString HallarDescripcionPorId(const QString& campoTexto, const QString& tabla, const QString& campoId, double id);

// The id of the first row whose text column equals `texto` (case ignored, as
// the farm compares texts); -1 when there is none. After a failure the
// handler ("HallarIdTipo") is told; leaving answers 0.
long HallarIdTipoAdo(const QString& campoId, const QString& tabla, const QString& campoTexto, const QString& texto);
long HallarIdTipoDao(const QString& campoId, const QString& tabla, const QString& campoTexto, const QString& texto);

// The number of the first row whose text column equals `texto`; 0 when there
// is none. No trap of its own: db::Error reaches the caller.
qint32 HallarIdPorTexto(const QString& tabla, const QString& campoNumero, const QString& campoTexto,
                        const QString& texto, int tipoConexion);
// The text of the first row whose id column equals `id`; "" when none. No
// trap of its own.
QString HallarTextoPorId(const QString& tabla, const QString& campoId, const QString& campoTexto, qint32 id,
                         int tipoConexion);

// The column of the row whose id is `id`; "" when none or after a failure
// (handler: "ObtenerDescripcion").
QString ObtenerDescripcion(const QString& tabla, const QString& campo, const QString& campoId, long id);

// True for a male (Sexo other than -1); false for a female, an unknown sex
// or an animal that is not there.
bool ObtenerSexoAnimal(long idAnimal);

// The field's values as texts, in `orden`, of the rows meeting `condicion`
// ("" for every row); one empty text when none matches. `separador` is not
// used.
QStringList fnObtenerCampoTablaSeparado(const QString& tabla, const QString& campo, const QString& condicion,
                                        const QString& orden, const QString& separador = QString());

// The columns of `tabla`, in its order, that "<tabla>_bkp" also has (names
// compared exactly), as " A, B"; "" when none is shared or after a failure.
QString ObtenerCamposTablaCoincidentesConBackup(const QString& tabla);

// The ribbon's battery icons. Collars: the lowest battery of the latest fix
// (highest IDGraviloGps) of each present animal with a type-1 device in
// GraviloImei, rounded half to even; "BateriaGpsGreen.png" from 20 up, else
// "BateriaGpsRed.png". Harnesses: the same over the latest GraviloCelos
// event of each present marker male, TransmisorBateria read as a whole
// number; "BateriaArnesGreen.png" from 100 up, else "BateriaArnesRed.png".
// No farm or no reading counts as full (100, 240). A failure of the icon's
// own goes to the handler as "ObtenerIconoBateriaGPS": going on gives red,
// leaving "".
QString ObtenerIconoBateriaCollar();
QString ObtenerIconoBateriaArnes();
// The levels behind the icons (100 and 240 when nothing qualifies). A failed
// read (a battery text that is no number, one outside the 16-bit range)
// goes to the handler as "ObtenerNivelBateriaMasBajo" of "CGRAVILOGPS" or
// "CGRAVILOCELOS", step 1: retrying reads again, going on or leaving gives
// 100 or 240.
int NivelBateriaCollarMasBajo();
int NivelBateriaArnesMasBajo();

}  // namespace basFunciones

namespace basDatos {

// Adds a ListaPreventiva row with the description (stamped, with its GUID;
// no test for a duplicate), then lets pending events run. False after a
// failure (handler: "CrearPreventiva").
// `comoEscrito`: a new row even when the text exists (else that row is kept).
bool InsertarPreventiva(const QString& descripcion, bool comoEscrito = false);

}  // namespace basDatos
