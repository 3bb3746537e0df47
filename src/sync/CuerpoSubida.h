#pragma once

#include "core/db/Statement.h"
#include "core/db/Values.h"

#include <QByteArray>
#include <QList>

#include <string>
#include <vector>

// The upload body of a statement's rows, made as it is read: a JSON array
// of one object per row, members named after the columns, every value a
// text in the service's form (dates, flags), nulls and empty dates left
// out. Written straight as UTF-8 a row at a time, so a table of any size
// never sits whole in memory; the bytes are those the whole body always had.
class CuerpoSubida {
public:
    // Column 0 is skipped and collected into `filas` when given. The
    // statement is stepped from its first row and must outlive this.
    CuerpoSubida(db::Statement& st, int indice, QList<qint64>* filas = nullptr);

    // Up to `n` bytes of the body at `destino`; 0 once all of it was given.
    // Throws db::Error when a row cannot be read.
    qint64 Leer(char* destino, qint64 n);
    // What is left of the body at once (tests, small bodies).
    QByteArray Resto();
    // The body from its start again, the statement stepped again from its
    // first row (a body counted before it goes); `filas` collected anew.
    void Rebobinar();
    // The rows written so far.
    int Cuenta() const { return m_cuenta; }

private:
    // Adds the next row (or the array's end) to the buffer; false once the
    // body is complete.
    bool anexar();
    void anexarValor(int col, const db::CellView& v);
    void anexarTexto(const char* bytes, qsizetype n, bool entidades);
    // The long way, through the text's UTF-16 form.
    void anexarEscapado(QString texto, bool entidades);
    bool anexarFecha(const char* s, qsizetype n);

    db::Statement& m_st;
    QList<qint64>* m_filas;
    int m_primera;
    std::vector<QByteArray> m_nombres;  // "\"name\":"
    std::vector<bool> m_entidades;
    std::vector<db::ColumnType> m_tipos;
    std::string m_buf;  // what is made and not yet given
    qsizetype m_pos = 0;
    int m_cuenta = 0;
    bool m_empezado = false;
    bool m_terminado = false;
};
