#pragma once

#include <QString>

// One row of the valuation parameters (ParamValor): the value of an animal
// of one sex and age in months, valid from a date, per head or per kilogram.
// A row is identified by its date, age, per-kilogram flag and sex; the
// value is its data.
class cValor {
public:
    // The date as text: "yyyy-MM-dd" or a spreadsheet's day-first date.
    QString Fecha() const { return m_fecha; }
    void setFecha(const QString& v) { m_fecha = v; }
    qint16 Edad() const { return m_edad; }
    void setEdad(qint16 v) { m_edad = v; }
    double Valor() const { return m_valor; }
    void setValor(double v) { m_valor = v; }
    bool PorKilo() const { return m_porKilo; }
    void setPorKilo(bool v) { m_porKilo = v; }
    bool Sexo() const { return m_sexo; }
    void setSexo(bool v) { m_sexo = v; }
    QString Modificado() const { return m_modificado; }
    void setModificado(const QString& v) { m_modificado = v; }
    QString Creado() const { return m_creado; }
    void setCreado(const QString& v) { m_creado = v; }
    QString GuidValorizacionParametro() const { return m_guid; }
    void setGuidValorizacionParametro(const QString& v) { m_guid = v; }

    // Sets the identifying properties and loads the rest of the row when
    // there is one. True when the read ran, with or without a row; false
    // when it failed (the handler told).
    bool Init(const QString& fecha, qint16 edad, bool porKilo, bool sexo);

    // Stores the row: the existing row of this date, age, flag and sex takes
    // the value (one row per key), else a row is added. True when the table
    // holds the value afterwards; false when the date is no date or the
    // write failed (the caller logs the line as not stored).
    bool Guardar();

private:
    QString m_fecha;
    qint16 m_edad = 0;
    double m_valor = 0;
    bool m_porKilo = false;
    bool m_sexo = false;
    QString m_modificado, m_creado, m_guid;
};
