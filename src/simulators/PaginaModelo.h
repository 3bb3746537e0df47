#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

// A simulator page as one recalculation sees it: the texts of the ids its
// kind uses, read from the shown page once, and the texts the steps write,
// given back to the page in one go. An id the page lacks is absent: a step
// that reads it reads the empty text, a step that writes it is skipped.
// A text written here is read back as written, so a later step works with
// what an earlier one shows.
class PaginaModelo {
public:
    // An INPUT is read and written through its value, any other element
    // through its text.
    void poner(const QString& id, bool entrada, const QString& texto);

    bool tiene(const QString& id) const { return m_elementos.count(id) != 0; }
    bool esEntrada(const QString& id) const;
    QString texto(const QString& id) const;
    // The text as the chains read a number (LecturaSimulador::Numero).
    double numero(const QString& id) const;

    // False, and nothing written, when the page lacks the id.
    bool escribir(const QString& id, const QString& texto);

    // The ids whose text a step changed, in the order of their first change,
    // with their final text.
    std::vector<std::pair<QString, QString>> cambios() const;

private:
    struct Elemento {
        bool entrada = false;
        QString leido;
        QString texto;
    };
    std::map<QString, Elemento> m_elementos;
    QStringList m_orden;
};
