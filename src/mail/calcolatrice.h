#pragma once

// The formula calculator's rules: decimals, evaluation, insertion into the expression,
// history and the function list.

#include <QString>
#include <QStringList>

namespace mail {

/// The calculator's unit state, reset each time its window opens.
struct StatoCalcolatrice {
    int CodiceErroreCalcolo = 0;
    double MemoriaCalcolatrice = 0;
    /// Value of the last evaluation, before formatting.
    double UltimoRisultato = 0;
    bool RisultatoRiportatoOk = false;
    bool RotoloModificatoOk = false;
};

StatoCalcolatrice& statoCalcolatrice();

/// The items of the decimals list, index 0 to 6.
QStringList VociDecimali();
/// The number picture code of a decimals choice: 1 while the box is unticked; an index
/// outside the list counts as the nearest end.
int CodiceDecimali(bool decimaliOk, int indice);

struct Valutazione {
    QString espressione;  // cleaned of control characters and outer blanks
    double valore = 0;
    int codiceErrore = 0;  // as CalcolaEspressione reports it, 0 when the value is good
    QString risultato;     // valore formatted by the picture code, "0" for zero
};

/// Reads the expression as a plain number by the picture code, else evaluates it; valore
/// is not rounded by the code. Shows no message.
Valutazione ValutaEspressione(const QString& testo, int codice);

/// The paper-roll lines of one calculation: expression=result, then the error line.
QStringList RigheRotolo(const Valutazione& v);

/// A value text put into the expression: without thousands points and blanks, appended
/// after an open bracket or an operator, otherwise in place of the whole expression.
QString InserisciValore(const QString& espressione, const QString& valore);

/// Adds the expression at the end unless the history already holds it, whatever the
/// case; false when it was there (or is empty).
bool AggiungiStorico(QStringList& storico, const QString& espressione);

/// The function list, sorted.
QStringList VociFunzioni();
/// The text a function item inserts: its first word and "(".
QString FunzioneDaVoce(const QString& voce);

}  // namespace mail
