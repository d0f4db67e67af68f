/*
 * Implements the formula calculator's rules: it maps the decimals list to number picture codes,
 * reads an input as a plain number or evaluates it as an expression, builds the paper-roll lines,
 * puts values into the expression, keeps a history that ignores case, and lists the functions. The
 * unit state lives in a function-local static that a platform reset hook sets back to its
 * defaults. ValutaEspressione is the main path: RigheRotolo reads its valore and codiceErrore, and
 * risultato is the formatted text.
 */
#include "mail/calcolatrice.h"

#include "base/calcolatrice.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// Picture codes matched by position to the seven items of VociDecimali; index 0 ("nessuna") gives
// 1, the same code used while the decimals box is unticked.
constexpr std::array<int, 7> codiciDecimali = {1, 21, 10, 13, 16, 25, 29};

}  // namespace

StatoCalcolatrice& statoCalcolatrice()
{
    // The hook is built once, on the first call, and later assigns a default-constructed state
    // through this same accessor when the platform runs its reset.
    static const platform::StateReset reset{[] { statoCalcolatrice() = {}; }};
    static StatoCalcolatrice s;
    return s;
}

QStringList VociDecimali()
{
    return {u" nessuna"_s, u" 1 cifra"_s, u" 2 cifre"_s, u" 3 cifre"_s,
            u" 4 cifre"_s, u" 6 cifre"_s, u" 8 cifre"_s};
}

int CodiceDecimali(bool decimaliOk, int indice)
{
    if (!decimaliOk)
        return 1;
    // An out-of-range index is clamped: indice 9 becomes 6 and gives code 29, and indice -1
    // becomes 0 and gives code 1.
    const int i = std::clamp(indice, 0, int(codiciDecimali.size()) - 1);
    return codiciDecimali[std::size_t(i)];
}

Valutazione ValutaEspressione(const QString& testo, int codice)
{
    Valutazione v;
    v.espressione = base::StampabiliPulito(testo);
    // A plain number is what the number reader makes of it: its thousands points, its "+"
    // for thousands and its decimal comma follow the settings, which the evaluator ignores.
    double x = 0;
    bool numero = false;
    {
        // The calculator flag of the number reader is switched off for this one read and then
        // restored, so the reader treats the text as a number and does not pass it to the
        // evaluator.
        bool& calcolatrice = base::statoNumeri().CalcolatriceNumeriOk;
        const bool prima = calcolatrice;
        calcolatrice = false;
        numero = base::TestoInNumeroOk(v.espressione, x, codice);
        calcolatrice = prima;
    }
    // When the read succeeds, the text is never evaluated and x is the value.
    if (numero) {
        v.valore = x;
    } else {
        // An expression: the register keeps its exact value, so a later change of decimals
        // shows more of it.
        int posizione = 0;
        // First try: hour notation and percent signs are rewritten into plain arithmetic before
        // evaluation; posizione and the error code come back by reference.
        v.valore = base::CalcolaEspressione(
            base::PercentoInEspressione(base::OreInEspressione(v.espressione)), posizione,
            v.codiceErrore);
        // If the rewritten form fails, the raw text is evaluated again, so a rewrite that breaks
        // an otherwise valid expression does not hide its value.
        if (v.codiceErrore != 0)
            v.valore = base::CalcolaEspressione(v.espressione, posizione, v.codiceErrore);
        // If it still fails, the value becomes 0 while codiceErrore keeps the last error for
        // RigheRotolo.
        if (v.codiceErrore != 0)
            v.valore = 0;
    }
    v.risultato = base::FormattaNumero(codice, false, v.valore);
    return v;
}

QStringList RigheRotolo(const Valutazione& v)
{
    QStringList righe{v.espressione + u'=' + v.risultato};
    // Only a positive code adds the error line; zero or a negative code gives just
    // "expression=result".
    if (v.codiceErrore > 0)
        righe.append(u">>> Errore >>> "_s + base::TestoErroreCalcolo(v.codiceErrore));
    return righe;
}

QString InserisciValore(const QString& espressione, const QString& valore)
{
    // For example, the value "1.234,5" becomes "1234,5". After "2*(" the result is "2*(1234,5";
    // after "2+3" it replaces the whole expression.
    QString testo = valore;
    testo.remove(u'.');
    testo.remove(u' ');
    static const QString dopoCui = u"(*+-/[^{"_s;
    // Only the last character is checked; an empty expression always gets the bare value.
    if (!espressione.isEmpty() && dopoCui.contains(espressione.back()))
        return espressione + testo;
    return testo;
}

bool AggiungiStorico(QStringList& storico, const QString& espressione)
{
    // Duplicates are compared without case, so "sqrt(2)" is refused after "SQRT(2)".
    if (espressione.isEmpty() || storico.contains(espressione, Qt::CaseInsensitive))
        return false;
    storico.append(espressione);
    return true;
}

QStringList VociFunzioni()
{
    QStringList voci = {
        u"ARR    valore arrotondato all'intero più vicino"_s,
        u"ARS    valore arrotondato all'intero successivo"_s,
        u"DCM    restituisce solo i decimali"_s,
        u"POS    restituisce il valore positivo o zero"_s,
        u"TRN    restituisce solo il valore intero eliminando i decimali"_s,
        u"UZ     restituisce 1 se il valore è positivo, 0 altrimenti"_s,
        u"SIN    seno in radianti"_s,
        u"COS    coseno in radianti"_s,
        u"SSIN   seno in gradi sessagesimali"_s,
        u"SCOS   coseno in gradi sessagesimali"_s,
        u"ARCTAN arcotangente in radianti"_s,
        u"ABS    valore assoluto"_s,
        u"SQR    elevazione al quadrato"_s,
        u"SQRT   radice quadrata"_s,
        u"LOG    logaritmo in base dieci"_s,
        u"LN     logaritmo neperiano"_s,
        u"EXP    esponenziale"_s,
        u"FATT   fattoriale"_s,
    };
    // Each item starts with its code, so sorting the full text orders the list by code.
    voci.sort();
    return voci;
}

QString FunzioneDaVoce(const QString& voce)
{
    // Takes the first blank-separated word of the trimmed item: "SQRT   radice quadrata" gives
    // "SQRT(", and a blank item gives an empty string, not "(".
    const QString parola = voce.trimmed().section(u' ', 0, 0);
    return parola.isEmpty() ? QString() : parola + u'(';
}

}  // namespace mail
