#pragma once

// An account and one of its months as values: what the cash-book and analysis routines take
// in place of the active account.

#include <QChar>
#include <QString>

namespace cashbook {

struct Conto {
    QString numero;  ///< at most 5 characters, normally two digits
    QString descrizione;
    QChar tipo = u'C';
    bool schedaUnica = false;
    QString cartella;  ///< folder of its month and totals files

    bool valido() const { return !numero.isEmpty(); }
};

struct MeseConto {
    Conto conto;
    int mese = 0;  ///< 1..12; not used for a single sheet
    int anno = 0;
};

/// The active account as a value. Only entry routines and windows call it.
Conto contoAttivo();
/// The active account and its active month and year.
MeseConto meseAttivo();
/// An account from its code line in "Conti.Dat" ("CS001") and its description, in the cash
/// book's folder.
Conto contoDaCodice(const QString& codice, const QString& descrizione);
/// The account of the list with that description; not valido() when the list has none.
Conto contoDaDescrizione(const QString& descrizione);

/// The month file, or the single sheet.
QString percorsoMese(const MeseConto& m);
QString percorsoSaldi(const Conto& c, int anno);
/// The movement-code file the account's kind uses.
QString percorsoCodici(const Conto& c);

}  // namespace cashbook
