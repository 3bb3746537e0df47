/*
 * Lets entry rows read, write and lock cells by column name, turning each name into an index
 * first; a name that cannot be resolved logs a warning and touches no cell. The rows also share
 * one dialog provider.
 */
#include "entry/ReglasEntradaFila.h"

#include "entry/DisenosEntrada.h"

namespace ServiciosEntrada {

namespace {
// Null until instalarDialogosParto runs; the pointer is only borrowed, never deleted here.
IDialogosParto* g_dialogos = nullptr;
}  // namespace

void instalarDialogosParto(IDialogosParto* d) { g_dialogos = d; }
IDialogosParto* dialogosParto() { return g_dialogos; }

}  // namespace ServiciosEntrada

IDialogosParto* FilaEntrada::dialogosParto() const
{
    return ServiciosEntrada::dialogosParto();
}

int FilaEntrada::columnaDeNombre(const QString& nombre) const
{
    return DisenosEntrada::columna(tab(), nombre);
}

// The tab's layout wins; columnaDeCampo is tried only when that gives a negative index. A negative
// result means both failed.
int FilaEntrada::columna(const QString& nombre) const
{
    const int c = columnaDeNombre(nombre);
    if (c >= 0)
        return c;
    const int enlazada = columnaDeCampo(nombre);
    if (enlazada < 0)
        qWarning("Columna desconocida en la pestaña %s: %s", qUtf8Printable(tab()), qUtf8Printable(nombre));
    return enlazada;
}

QVariant FilaEntrada::valorCampo(const QString& nombre) const
{
    const int c = columna(nombre);
    return c < 0 ? QVariant() : valor(c);
}

QString FilaEntrada::textoCampo(const QString& nombre) const
{
    const int c = columna(nombre);
    return c < 0 ? QString() : texto(c);
}

// An unknown name drops the value, and the caller gets no sign of it beyond the log.
void FilaEntrada::setValorCampo(const QString& nombre, const QVariant& v)
{
    if (const int c = columna(nombre); c >= 0)
        setValor(c, v);
}

void FilaEntrada::setBloqueadaCampo(const QString& nombre, bool b)
{
    if (const int c = columna(nombre); c >= 0)
        setBloqueada(c, b);
}
