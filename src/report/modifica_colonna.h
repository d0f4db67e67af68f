#pragma once

// Bulk column edit: one change applied to every cell of a grid column or a row range.

#include "report/griglia.h"

#include <QString>

namespace report {

/// The arithmetic operations of kind 2.
enum class OperazioneColonna { Percentuale, Divisione, Moltiplicazione, Addizione, Sottrazione };

/// The choice of a confirmed dialog; the kinds are those of TipoModificaColonna (1..9).
struct SceltaModificaColonna {
    int TipoModificaColonna = 0;
    OperazioneColonna operazione = OperazioneColonna::Percentuale;
    bool tutteRighe = true;
    bool qualsiasi = false;
    QString testo1;
    QString testo2;
    double operando = 1;  // for the percentage, 1 + number / 100
    int inizio = 0;
    int incremento = 0;
    int lunghezzaMinima = 0;
    bool sostituisci = false;
    bool prefisso = false;
    int n = 0;
    int modoPrendere = 0;  // first N characters, from N on, first N words, word N, from word N
    int direzioneArrotondamento = 0;  // normal, up, down
    int codiceArrotondamento = 0;
    int daRiga = 0;
    int aRiga = 0;
};

/// The inputs the dialog remembers for the run.
struct StatoModificaColonna {
    int TipoModificaColonna = 0;
    bool qualsiasi = false;
    int operazione = 0;  // item of the operation box
    QString nuovoValore;
    QString numero;
    int codiceArrotondamento = 0;
};

StatoModificaColonna& statoModificaColonna();

/// Finishes a kind 2 choice from the typed number (picture code 30) and the operation
/// text, whose first character names the operation. Shows "Valore % errato",
/// "Divisione per zero" or "Operazione non valida" and answers false; a zero multiplier
/// asks for confirmation.
[[nodiscard]] bool ConvalidaOperazione(SceltaModificaColonna& scelta, const QString& numero,
                                       const QString& testoOperazione);

/// Applies the choice to column colonna, rows 1..ultimaRiga or the chosen range. Numbers
/// are read and written with codice. A cell that does not read as a number is left as it
/// was and reported once ("Modifica rapida dei Dati"). "Valori da..a errati" changes nothing.
void ApplicaModificaColonna(Griglia& g, int colonna, int codice, int ultimaRiga, bool colonnaTesto,
                            const SceltaModificaColonna& scelta);

/// One cell of kind 9.
[[nodiscard]] QString PrendiParte(const QString& testo, int modo, int n, const QString& separatore);

}  // namespace report
