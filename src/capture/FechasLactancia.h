#pragma once

#include <QDate>
#include <QString>

#include <utility>

// The lactation look-ups of the milk-recording and drying-off capture
// windows: one stored recording of a female, its date returned (the zero
// date when none) and its litres left in LitrosFechaControl (0 when none).
// Modo 1 is the first milking of the lactation that began at the calving
// (bounded by the next calving, earliest first); any other mode is the
// look-up's own latest recording. Days are compared as days, so a stored
// time of day never hides a recording.
// A look-up that fails goes to the central handler under its own name and
// the window's.
class FechasLactancia {
public:
    explicit FechasLactancia(QString ventana) : m_ventana(std::move(ventana)) {}

    // Other modes: the newest recording on or after the calving day.
    QDate FechaControlLechero(qint32 idAnimal, const QDate& fechaParto, int modo);
    // Other modes: the newest on or after the calving day and before `limite`
    // (a recording on the limit day is not counted).
    QDate FechaControlLechero2(qint32 idAnimal, const QDate& fechaParto, const QDate& limite, int modo);
    // Other modes: the recording on `dia`; the calving is not used.
    QDate FechaControlLecheroDia(qint32 idAnimal, const QDate& fechaParto, const QDate& dia, int modo);

    double LitrosFechaControl = 0;

private:
    QString m_ventana;
};
