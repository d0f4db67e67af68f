/*
 * Validates and applies a bulk edit to one grid column. ConvalidaOperazione finishes the
 * arithmetic part of a dialog choice, ApplicaModificaColonna walks the chosen rows and rewrites
 * each cell according to the choice's kind, and PrendiParte and the private helpers compute single
 * values. The inputs the dialog remembers live in one process-wide StatoModificaColonna, which a
 * registered reset restores to its defaults. Cells that do not read as numbers keep their text,
 * and a flag gathered over the whole loop is reported once at the end.
 */
#include "report/modifica_colonna.h"

#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/state_reset.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report {

StatoModificaColonna& statoModificaColonna()
{
    // The reset is registered on the first call of the accessor, and its callback assigns a
    // default-constructed state back.
    static const platform::StateReset reset{[] { statoModificaColonna() = {}; }};
    static StatoModificaColonna stato;
    return stato;
}

bool ConvalidaOperazione(SceltaModificaColonna& scelta, const QString& numero,
                         const QString& testoOperazione)
{
    double x = 0;
    bool confermato = true;
    // A bad number is shown and then treated as 0, so the operation checks below still run on it.
    if (!base::TestoInNumeroOk(numero, x, 30)) {
        base::MostraErrore(u"Valore % errato"_s);
        x = 0;
        confermato = false;
    }
    scelta.operando = x;
    const QChar primo = testoOperazione.isEmpty() ? QChar() : testoOperazione.at(0);
    if (primo == u'%') {
        scelta.operazione = OperazioneColonna::Percentuale;
        // The percentage becomes a factor, for example 10 gives 1.10 and -20 gives 0.80, so
        // calcola can treat it like a multiplication.
        scelta.operando = 1 + x / 100;
    } else if (primo == u'*') {
        scelta.operazione = OperazioneColonna::Moltiplicazione;
        if (x == 0)
            confermato = base::Domanda(
                u"Attenzione: moltiplicatore uguale a zero. Confermi variazione prezzi"_s);
    } else if (primo == u'+') {
        scelta.operazione = OperazioneColonna::Addizione;
    } else if (primo == u'-') {
        scelta.operazione = OperazioneColonna::Sottrazione;
    } else if (primo == u'/') {
        scelta.operazione = OperazioneColonna::Divisione;
        // Division by zero is refused outright, while a zero multiplier above only needs the
        // user's consent.
        if (x == 0) {
            base::MostraErrore(u"Divisione per zero"_s);
            return false;
        }
    } else {
        base::MostraErrore(u"Operazione non valida"_s);
        return false;
    }
    return confermato;
}

// Modes 0 and 1 count characters, and modes 2 to 4 count fields split on separatore (a blank when
// it is empty). An n below 1 is raised to 1, except in modes 0 and 2, where it gives an empty
// result. For example, "a b c" in mode 3 with n 2 gives "b", and in mode 4 with n 2 gives "b c".
QString PrendiParte(const QString& testo, int modo, int n, const QString& separatore)
{
    const QString s = separatore.isEmpty() ? u" "_s : separatore;
    const QStringList campi = testo.split(s);
    switch (modo) {
        case 0:
            return testo.left(std::max(n, 0));
        case 1:
            return testo.mid(std::max(n, 1) - 1);
        case 2:
            return n <= 0 ? QString() : campi.mid(0, n).join(s);
        case 3:
            // value() gives an empty string when n is past the last field.
            return campi.value(std::max(n, 1) - 1);
        case 4:
            return campi.mid(std::max(n, 1) - 1).join(s);
        default:
            return testo;
    }
}

namespace {

double calcola(const SceltaModificaColonna& s, double x)
{
    // Percentuale joins Moltiplicazione in the product after the switch, because
    // ConvalidaOperazione has already turned the percentage into a factor.
    switch (s.operazione) {
        case OperazioneColonna::Divisione:
            return x / s.operando;
        case OperazioneColonna::Addizione:
            return x + s.operando;
        case OperazioneColonna::Sottrazione:
            return x - s.operando;
        case OperazioneColonna::Percentuale:
        case OperazioneColonna::Moltiplicazione:
            break;
    }
    return x * s.operando;
}

// The cell's number, or false with the text kept for the one report at the end.
bool leggiNumero(const QString& testo, int codice, double& x, bool& errore)
{
    bool errata = false;
    x = base::TestoInNumeroErr(testo, codice, errata);
    // errore only ever goes from false to true, so a single unreadable cell is enough to trigger
    // the final report.
    errore = errore || errata;
    return !errata;
}

}  // namespace

void ApplicaModificaColonna(Griglia& g, int colonna, int codice, int ultimaRiga, bool colonnaTesto,
                            const SceltaModificaColonna& s)
{
    // Rows start at 1, so row 0 is never edited. A chosen range is clipped to 1..ultimaRiga, and
    // an empty or inverted range changes nothing.
    int da = 1;
    int a = ultimaRiga;
    if (!s.tutteRighe) {
        da = std::max(s.daRiga, 1);
        a = std::min(s.aRiga, ultimaRiga);
    }
    if (a < da)
        return;

    double valoreDa = 0;
    double valoreA = 0;
    const QString cercato = s.testo1.trimmed();
    // For kind 1 on a numeric column, both bounds are parsed before any cell changes. With
    // qualsiasi the from value is not read, and only testo2 must parse.
    if (s.TipoModificaColonna == 1 && !colonnaTesto) {
        const bool daOk = s.qualsiasi || base::TestoInNumeroOk(s.testo1, valoreDa, codice);
        if (s.qualsiasi)
            valoreDa = 0;
        if (!daOk || !base::TestoInNumeroOk(s.testo2, valoreA, codice)) {
            base::MostraErrore(u"Valori da..a errati"_s);
            return;
        }
    }

    bool errore = false;
    for (int riga = da; riga <= a; ++riga) {
        const QString cella = g.cell(colonna, riga);
        QString nuovo = cella;
        double x = 0;
        switch (s.TipoModificaColonna) {
            case 1:
                if (colonnaTesto) {
                    // The trimmed cell is compared with the trimmed testo1, so " x " matches "x".
                    if (s.qualsiasi || cella.trimmed() == cercato)
                        nuovo = s.testo2;
                } else if (s.qualsiasi ||
                           (leggiNumero(cella, codice, x, errore) && x == valoreDa)) {
                    nuovo = base::FormattaNumero(codice, false, valoreA);
                }
                break;
            case 2:
                // Blank cells are skipped without any error. Other cells are computed, rounded in
                // the chosen direction and rewritten with codice; for example, 10 with +5% gives
                // 10.5 before rounding.
                if (!cella.trimmed().isEmpty() && leggiNumero(cella, codice, x, errore))
                    nuovo = base::FormattaNumero(
                        codice, false,
                        base::ArrotondaSuGiu(codice, s.direzioneArrotondamento, calcola(s, x)));
                break;
            case 3:
                nuovo = base::SostituisciTutto(cella, s.testo1, s.testo2);
                break;
            case 4:
                nuovo = s.testo2 + cella;
                break;
            case 5:
                nuovo = cella + s.testo2;
                break;
            case 6: {
                // The numbers run from inizio, adding incremento for each row past the first
                // edited row: inizio 1 with incremento 2 gives 1, 3, 5 on rows da, da+1, da+2.
                // Each number is padded by ZeriASinistra to lunghezzaMinima.
                const QString numero = base::ZeriASinistra(
                    QString::number(s.inizio + s.incremento * (riga - da)), s.lunghezzaMinima);
                if (s.sostituisci)
                    nuovo = numero;
                else if (s.prefisso)
                    nuovo = numero + s.testo1 + cella;
                else
                    nuovo = cella + s.testo1 + numero;
                break;
            }
            case 7: {
                bool errata = false;
                const QString r =
                    base::RiformattaNumeroErr(cella, errata, s.codiceArrotondamento, false);
                errore = errore || errata;
                if (!errata)
                    nuovo = r;
                break;
            }
            case 8:
                nuovo = s.testo2;
                break;
            case 9:
                nuovo = PrendiParte(cella, s.modoPrendere, s.n, s.testo1);
                break;
            default:
                break;
        }
        // Only cells whose text actually changes are written back.
        if (nuovo != cella)
            g.setCell(colonna, riga, nuovo);
    }
    // The flag gathered over all rows is handed over once here, after every cell has been tried.
    base::SegnalaDatiErrati(errore, u"Modifica rapida dei Dati"_s);
}

}  // namespace report
