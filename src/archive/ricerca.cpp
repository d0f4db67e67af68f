/*
 * Holds the logic of the archive search dialog, over the shared StatoRicerca whose ArchivioRicerca
 * names the archive searched. PreparaRicerca resets the rows and loads column widths.
 * EseguiRicercaArchivio validates, then runs up to three condition rows through RicercaSuCampo,
 * each narrowing the elements' ValidoGrd flags. RiempiTabellaRisultati then turns the ValidoGrd
 * elements into table rows. Marked rows become ValidoSel elements and PElemtr through
 * RaccogliSelezione. Remembered searches give each search one bit of NumPrecRic (a doubling mask)
 * and a parameters file per mask. Hidden cost fields read as empty throughout.
 */
#include "archive/ricerca.h"

#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/macro.h"
#include "archive/opzioni.h"
#include "archive/restrizione_costi.h"
#include "archive/trasformazioni.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "report/tabella.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

/// The list in its order; the walk stops after MaxPassiLista steps.
std::vector<ELEM*> elementi(const RecArchivio* arc)
{
    std::vector<ELEM*> v;
    std::int64_t passi = 0;
    // A null archive gives an empty list.
    for (ELEM* e = arc ? arc->PE : nullptr; e && passi < MaxPassiLista; e = e->Psucc, ++passi)
        v.push_back(e);
    return v;
}

QString grezzo(const RecArchivio* arc, const ELEM* e, int pos)
{
    // A hidden cost field reads as empty, so no condition can match on its real value.
    if (!CampoVisibileUtente(arc, pos))
        return {};
    return platform::decodeCp1252(TestoCampoPosElemGrezzo(arc, e, pos));
}

int numokCampo(const RecArchivio* arc, int pos)
{
    // A null archive or a position outside 1..Arita counts as a text field (0).
    return arc && pos > 0 && pos <= arc->Arita ? arc->DatiCampi[std::size_t(pos)].NUMOK : 0;
}

int lunghezzaCampo(const RecArchivio* arc, int pos)
{
    return arc && pos > 0 && pos <= arc->Arita ? arc->DatiCampi[std::size_t(pos)].LunghCampo : 0;
}

// Puts valore at the front of the archive's history row and drops empties and its earlier copy.
// The row keeps NumTestiStorico entries, so when it is full the last one falls off. Example:
// "B","A" followed by empties, searched "A", becomes "A","B".
void aggiornaStoricoValori(const QString& valore)
{
    const RecArchivio* arc = statoRicerca().ArchivioRicerca;
    if (!arc || base::StringaVuota(valore))
        return;
    auto& riga = statoOpzioniArchivi()
                     .StoricoValoriRicerca[std::size_t(RigaTestiArchivio(TipoCampiArchivio(*arc)))];
    QStringList lista{valore};
    for (const QString& t : riga) {
        if (!t.isEmpty() && t != valore)
            lista << t;
    }
    for (std::size_t i = 0; i < riga.size(); ++i)
        riga[i] = qsizetype(i) < lista.size() ? lista[qsizetype(i)] : QString();
    statoRicerca().StoricoModificato = true;
}

void larghezzeDefault(const RecArchivio* arc)
{
    auto& l = statoOpzioniArchivi().LarghezzeColonneRicerca;
    // Every position 0..90 gets its default, including positions the archive does not have.
    for (std::size_t pos = 0; pos < l.size(); ++pos)
        l[pos] = LarghezzaDefaultCampo(arc, int(pos));
}

}  // namespace

const QStringList& CondizioniRicerca()
{
    static const QStringList testi{u"che iniziano con"_s,
                                   u"che contengono"_s,
                                   u"=   uguali a"_s,
                                   u"#   diversi da"_s,
                                   u">   maggiore di"_s,
                                   u"<   minore di"_s,
                                   u">=  maggiore o uguale di"_s,
                                   u"<=  minore o uguale di"_s,
                                   u"duplicati"_s,
                                   u"contenuti nella lista"_s,
                                   u"che NON iniziano con"_s,
                                   u"che NON contengono"_s,
                                   u"NON duplicati"_s,
                                   u"NON contenuti nella lista"_s,
                                   u"Vuoto"_s,
                                   u"con solo Numeri"_s,
                                   u"con solo Lettere"_s,
                                   u"NON Vuoto"_s,
                                   u"senza Numeri"_s,
                                   u"senza Lettere"_s,
                                   u"con Almeno un Numero"_s,
                                   u"se Alfanumerico"_s};
    return testi;
}

QString TuttiICampi()
{
    return u">>>  Tutti i campi  <<<"_s;
}

// Maps the dialog's condition index to the comparison type VerificaCondizione tests. The NON forms
// map to their positive test: 10 to begins-with, 11 to contains, 12 to duplicates (8), 13 to list
// (9). RicercaSuCampo inverts the result afterwards. A value starting with '*' under begins-with
// turns it into the wildcard type 100, e.g. "*B*". An index out of range falls back to contains.
int TipoCondizione(int indice, const QString& valore)
{
    switch (indice) {
        case 0:
        case 10:
            return valore.startsWith(u'*') ? 100 : 0;
        case 11:
            return 1;
        case 12:
            return 8;
        case 13:
            return 9;
        default:
            return indice >= 0 && indice < NumCondizioniRicerca ? indice : 1;
    }
}

bool CondizioneNegata(int indice)
{
    // Indices 10..13 are the NON variants.
    return indice >= 10 && indice <= 13;
}

bool CondizioneConValore(int indice)
{
    // Duplicates (8), NON duplicates (12) and the character-class tests 14..21 need no value.
    return indice != 8 && indice != 12 && (indice < 14 || indice > 21);
}

// Picks the Italian article before a number: "gli" for 11 and for numbers starting with 8, which
// are read with a leading vowel, "i" otherwise.
QString ArticoloNumero(const QString& n)
{
    if (n == u"11"_s)
        return u"gli 11"_s;
    if (n.startsWith(u'8'))
        return u"gli "_s + n;
    return u"i "_s + n;
}

ServiziRicerca& serviziRicerca()
{
    static const platform::StateReset reset{[] { serviziRicerca() = {}; }};
    static ServiziRicerca s;
    return s;
}

StatoRicerca& statoRicerca()
{
    static const platform::StateReset reset{[] { statoRicerca() = {}; }};
    static StatoRicerca s;
    return s;
}

std::vector<int> PosizioniColonneRicerca(const RecArchivio* arc)
{
    std::vector<int> v;
    if (!arc)
        return v;
    // Active index k of the search view maps to a field position through
    // CorrDaAttANum21_0Ana1Ric[1]. Invalid positions and hidden cost fields are skipped, so table
    // column c shows v[c - 2]; columns 0 and 1 are the row number and the mark.
    const int attivi = std::min(arc->AritaAtt2_0Ana1Ric[1], MaxCampiArchivio);
    for (int k = 1; k <= attivi; ++k) {
        const int pos = arc->DatiCampi[std::size_t(k)].CorrDaAttANum21_0Ana1Ric[1];
        if (PosizioneValida(pos, arc->Arita) && CampoVisibileUtente(arc, pos))
            v.push_back(pos);
    }
    return v;
}

QString NomeColonnaRicerca(const RecArchivio* arc, int colonna, bool conNumero)
{
    const std::vector<int> pos = PosizioniColonneRicerca(arc);
    if (colonna < 2 || colonna - 2 >= int(pos.size()))
        return {};
    const QString nome = NomeCampoPos(arc, pos[std::size_t(colonna - 2)]);
    // The column number is prefixed when asked for, or when the name is empty so the entry is not
    // blank, e.g. "3-Descrizione".
    if (conNumero || base::StringaVuota(nome))
        return QString::number(colonna) + u'-' + nome;
    return nome;
}

QStringList VociCampiRicerca(const RecArchivio* arc, bool conNumero)
{
    QStringList voci{TuttiICampi()};
    const int n = int(PosizioniColonneRicerca(arc).size());
    for (int c = 2; c < n + 2; ++c)
        voci << NomeColonnaRicerca(arc, c, conNumero);
    return voci;
}

int PosizioneDaVoceCampo(const RecArchivio* arc, const QString& voce, bool conNumero)
{
    const QStringList voci = VociCampiRicerca(arc, conNumero);
    const qsizetype i = voci.indexOf(voce);
    if (i < 0)
        return -1;
    // Entry 0 is the all-fields choice (0); a voice not in the list gives -1.
    if (i == 0)
        return 0;
    return PosizioniColonneRicerca(arc)[std::size_t(i - 1)];
}

int LarghezzaDefaultCampo(const RecArchivio* arc, int pos)
{
    // The field's length over 120, kept within 0.04..1, times 800. Example: length 30 gives 200,
    // length 3 is raised to 0.04 and gives 32, length 200 caps at 800. A missing position has
    // length 0 and gets 32.
    const double l = std::clamp(lunghezzaCampo(arc, pos) / 120.0, 0.04, 1.0);
    return int(std::nearbyint(l * 800));
}

int LarghezzaColonnaRicerca(const RecArchivio* arc, int colonna)
{
    const std::vector<int> pos = PosizioniColonneRicerca(arc);
    if (colonna < 2 || colonna - 2 >= int(pos.size()))
        return LarghezzaDefaultCampo(arc, 0);
    const auto& l = statoOpzioniArchivi().LarghezzeColonneRicerca;
    const int p = pos[std::size_t(colonna - 2)];
    // A stored width is used only when positive; 0 means no stored width.
    if (p < int(l.size()) && l[std::size_t(p)] > 0)
        return l[std::size_t(p)];
    return LarghezzaDefaultCampo(arc, p);
}

void MemorizzaLarghezzeColonne(const std::vector<int>& larghezze)
{
    const RecArchivio* arc = statoRicerca().ArchivioRicerca;
    if (!arc)
        return;
    StatoOpzioniArchivi& o = statoOpzioniArchivi();
    double somma = 0;
    // Each width is weighted by its column index plus one, so moving width between columns changes
    // the sum. Example: widths 10, 20 give 10 + 40 = 50. A sum equal to the stored one ends
    // without saving.
    for (std::size_t c = 0; c < larghezze.size(); ++c)
        somma += double(larghezze[c]) * double(c + 1);
    if (somma == o.SommaLarghezzeColonne)
        return;
    o.SommaLarghezzeColonne = somma;
    // Positions with no column now go back to their default before the shown columns' widths are
    // written.
    larghezzeDefault(arc);
    // Kept under the field position the column shows, the key the table reads them back by
    // (c - 1 while the fields are shown in their own order).
    const std::vector<int> pos = PosizioniColonneRicerca(arc);
    for (std::size_t c = 2; c < larghezze.size() && c - 2 < pos.size(); ++c) {
        const std::size_t p = std::size_t(pos[c - 2]);
        if (p < o.LarghezzeColonneRicerca.size())
            o.LarghezzeColonneRicerca[p] = larghezze[c];
    }
    // Saved as the widths file of grid NUMARCH.
    SalvaLarghezzeColonne(arc->NUMARCH);
}

QString TestoCellaRicerca(const RigaTabellaRicerca& riga, int colonna)
{
    // Column 0 is the row number, column 1 shows "###" for a marked row.
    if (colonna == 0)
        return QString::number(riga.numero);
    if (colonna == 1)
        return riga.segnata ? u"###"_s : QString();
    const RecArchivio* arc = statoRicerca().ArchivioRicerca;
    const std::vector<int> pos = PosizioniColonneRicerca(arc);
    if (colonna - 2 >= int(pos.size()) || !riga.elemento)
        return {};
    return TestoCampoPosElemTrim(arc, riga.elemento, pos[std::size_t(colonna - 2)]);
}

void PreparaRicerca(bool riempi, bool sceltaMultipla)
{
    StatoRicerca& s = statoRicerca();
    RecArchivio* arc = s.ArchivioRicerca;
    if (!arc)
        return;
    s.SceltaMultiplaOk = sceltaMultipla;
    s.TempoRicerca.clear();
    s.ColoreTabella = ColoreArchivio(arc->TipoArc7, false);
    AggiornaTotaleRicerca(ContaElementi(arc->PE));
    // An archive with fewer elements than NumElemRicerca shows them all; otherwise only the last
    // or the first NumElemRicerca, depending on RicercaInversaOk.
    if (s.TotaleRicerca < arc->DAT.NumElemRicerca)
        ImpostaValidoGrdTutti(arc->PE, true);
    else if (arc->DAT.RicercaInversaOk)
        ImpostaValidoGrdUltimi(arc->PE, arc->DAT.NumElemRicerca);
    else
        ImpostaValidoGrdPrimi(arc->PE, arc->DAT.NumElemRicerca);
    s.VisualizzaRisultati = true;
    if (riempi)
        ImpostaSelezioneTutti(arc->PE, false);
    s.FiltroGiacenzaVisibile = arc->DAT.TipoArchArticoliOk;
    s.RigaDueOk = false;
    s.RigaTreOk = false;
    s.parametri.condizione2 = 1;
    s.parametri.condizione3 = 1;
    s.parametri.valore2.clear();
    s.parametri.valore3.clear();
    s.parametri.campo2 = TuttiICampi();
    s.parametri.campo3 = TuttiICampi();
    s.tabella.clear();
    s.rigaCorrente = 0;
    // Widths are read only when the archive changes; a missing or unreadable file leaves the
    // defaults.
    if (s.archivioLarghezze != arc) {
        s.archivioLarghezze = arc;
        if (!CaricaLarghezzeColonne(arc->NUMARCH))
            larghezzeDefault(arc);
    }
    if (riempi) {
        ImpostaFiltroAttivi();
        RiempiTabellaRisultati(true);
    }
    const int m = arc->DAT.MaskNumPrecRic;
    // One step past the newest remembered mask, so "previous" lands on it: mask 4 gives 8, and
    // going back shows 4. A mask above 0x3FFFFFFE is kept as it is, because doubling it would
    // overflow.
    s.MascheraRicerca = m > 0x3FFFFFFE ? m : m * 2;
}

void ImpostaFiltroAttivi()
{
    StatoRicerca& s = statoRicerca();
    const RecArchivio* arc = s.ArchivioRicerca;
    s.FiltroAttiviVisibile = arc && arc->DAT.iNcAttivo > 0;
    // 0 keeps elements whose active field is yes and 1 those where it is not; 2, also used when
    // the archive has no active field, filters nothing.
    s.parametri.attivi = s.FiltroAttiviVisibile ? base::LimitaIndice(arc->DAT.TpRicAttivo, 3) : 2;
}

QString NormalizzaValoreRicerca(const QString& testo)
{
    const StatoRicerca& s = statoRicerca();
    QString t = testo;
    const int tipo = s.TipoRicerca;
    // Begins-with and list values keep their characters as typed; other types keep only letters
    // and digits when that option is on.
    if (tipo != 0 && tipo != 9 && tipo != 10 && tipo != 13 && s.parametri.soloLettereNumeri)
        t = base::SoloAlfanumerici(t);
    // Text fields and all-fields searches compare in capitals.
    if (s.ConfrontoMaiuscolo)
        t = base::Maiuscolo(t);
    return t;
}

bool VerificaCondizione(const QString& testo)
{
    const StatoRicerca& s = statoRicerca();
    const int tipo = s.TipoRicerca;
    // Only the ordering types 4..7 compare as numbers, with dates turned into keys by
    // TestoDataInChiave; every other type on a date or numeric field falls through to the text
    // tests.
    if (s.ConfrontoData || s.ConfrontoNumerico) {
        const double x = s.ConfrontoData ? double(base::TestoDataInChiave(base::TogliSpazi(testo)))
                                         : base::TestoInNumero(base::TogliSpazi(testo), 30);
        const double k = s.ChiaveNumericaRicerca;
        switch (tipo) {
            case 4:
                return x > k;
            case 5:
                return x < k;
            case 6:
                return x >= k;
            case 7:
                return x <= k;
            default:
                break;
        }
    }
    QString t = testo;
    if (tipo == 9 || (tipo >= 14 && tipo <= 21))
        t = base::TogliSpazi(t);
    t = NormalizzaValoreRicerca(t);
    const QString& v = s.ValoreRicerca;
    switch (tipo) {
        case 0:
            // Begins-with compares the text's prefix of the value's length.
            return t.left(v.size()) == v;
        case 1:
            // An empty value makes contains match everything.
            return v.isEmpty() || t.contains(v);
        case 2:
        case 8:
            return t == v;
        case 3:
            return t != v;
        case 4:
            return QString::compare(t, v) > 0;
        case 5:
            return QString::compare(t, v) < 0;
        case 6:
            return QString::compare(t, v) >= 0;
        case 7:
            return QString::compare(t, v) <= 0;
        case 9:
            // Both ends of the value carry a space (set by RicercaSuCampo), so only whole list
            // items match. Example: value " A B C " matches field "B" but not "AB".
            return v.contains(u' ' + t + u' ');
        case 14:
            return t.isEmpty();
        case 17:
            return !t.isEmpty();
        case 15:
            return !t.isEmpty() && base::HaSoloCifre(t);
        case 16:
            return base::HaSoloLettereSpazi(t);
        case 18:
            return base::SenzaCifre(t);
        case 19:
            return base::SenzaLettere(t);
        case 20:
            return base::ContieneCifre(t);
        case 21:
            return base::TuttoAlfanumerico(t);
        case 100: {
            // Only the shorter length is compared, and each '*' matches any character. Example:
            // "*B*" matches "ABC" (B equals B at index 1), and also "XB".
            const qsizetype n = std::min(t.size(), v.size());
            for (qsizetype i = 0; i < n; ++i) {
                if (v[i] != u'*' && v[i] != t[i])
                    return false;
            }
            return true;
        }
        default:
            return true;
    }
}

void RicercaSuCampo(bool tuttoArchivio, bool normale, bool mostraTutti, int condizione,
                    const QString& valore, const QString& campo)
{
    StatoRicerca& s = statoRicerca();
    RecArchivio* arc = s.ArchivioRicerca;
    if (!arc)
        return;
    const std::vector<ELEM*> lista = elementi(arc);
    const int pos = PosizioneDaVoceCampo(arc, campo, s.VisualizzaNumeroCampo);
    const bool tuttiCampi = pos == 0;
    s.PosizioneRicerca = pos;
    // All fields support only contains and not-contains; any other condition becomes contains.
    if (tuttiCampi && condizione != 1 && condizione != 11)
        condizione = 1;
    // Show-all makes every element valid and unselected, and skips the condition entirely.
    if (mostraTutti) {
        for (ELEM* e : lista) {
            e->ValidoGrd = true;
            e->ValidoSel = false;
        }
        return;
    }
    QString espanso;
    SostituisciMacroDoc(valore, {}, {}, espanso, {}, {});
    // Macros are expanded first, then the value is capitalised and cleaned.
    const QString v = base::MaiuscoloPulito(espanso);
    s.TipoRicerca = TipoCondizione(condizione, v);
    const int tipo = s.TipoRicerca;
    const int numok = tuttiCampi ? 0 : numokCampo(arc, pos);
    s.ConfrontoData = tipo >= 4 && tipo <= 7 && numok == 2;
    s.ConfrontoNumerico = tipo >= 4 && tipo <= 7 && numok == 1;
    s.ConfrontoMaiuscolo = tuttiCampi || numok == 0;
    // Begins-with keeps its value as typed, matching NormalizzaValoreRicerca's treatment of type
    // 0.
    s.ValoreRicerca = tipo != 0 && s.parametri.soloLettereNumeri ? NormalizzaValoreRicerca(v) : v;
    if (tipo == 9)
        s.ValoreRicerca = u' ' + s.ValoreRicerca + u' ';
    const bool negata = CondizioneNegata(condizione);
    // A negated row narrowing earlier results saves the current results, so the inversion at the
    // end can keep only elements that were valid before.
    if (normale && negata && !tuttoArchivio) {
        for (ELEM* e : lista)
            e->ValidoGrdPrec = e->ValidoGrd;
    }
    // Types 2..8 bring the value to the field's length with AllineaSinistraFisso, so = and the
    // orderings compare it with the raw field text at one width.
    if (tipo >= 2 && tipo <= 8 && !s.parametri.soloLettereNumeri)
        s.ValoreRicerca = base::AllineaSinistraFisso(s.ValoreRicerca, lunghezzaCampo(arc, pos));
    s.ChiaveNumericaRicerca = 0;
    if (s.ConfrontoData)
        s.ChiaveNumericaRicerca = base::TestoDataInChiave(v);
    else if (s.ConfrontoNumerico)
        s.ChiaveNumericaRicerca = base::TestoInNumero(v, 30);
    s.lunghezzaValoreRicerca = int(s.ValoreRicerca.size());

    // A whole-archive search tests every element; otherwise only those still valid, so rows 2 and
    // 3 narrow row 1.
    const auto inCampo = [&](const ELEM* e) { return tuttoArchivio || e->ValidoGrd; };
    if (tipo == 8) {
        const ServiziRicerca& servizi = serviziRicerca();
        if (servizi.ApriAttesaTr)
            servizi.ApriAttesaTr(u"Ricerco duplicati"_s);
        for (ELEM* e : lista)
            e->Duplicato2Ok = false;
        // For NON duplicates, the first holder of a repeated value is marked too, so the inversion
        // leaves only elements whose value is unique. For plain duplicates, only the second and
        // later holders are shown.
        if (normale && negata)
            s.parametri.duplicatiPrimo = true;
        // Every later holder of a value matches the first one, so one count per value gives
        // what comparing each pair gives, in linear time.
        QHash<QString, int> occorrenze;
        std::vector<QString> valori(lista.size());
        for (std::size_t i = 0; i < lista.size(); ++i) {
            if (!inCampo(lista[i]))
                continue;
            valori[i] = NormalizzaValoreRicerca(grezzo(arc, lista[i], pos));
            ++occorrenze[valori[i]];
        }
        QSet<QString> visti;
        for (std::size_t i = 0; i < lista.size(); ++i) {
            if (!inCampo(lista[i]) || occorrenze.value(valori[i]) < 2)
                continue;
            const bool primo = !visti.contains(valori[i]);
            visti.insert(valori[i]);
            lista[i]->Duplicato2Ok = !primo || s.parametri.duplicatiPrimo;
        }
        // Elements outside the search scope had their flag cleared above, so they end up not
        // valid.
        for (ELEM* e : lista)
            e->ValidoGrd = e->Duplicato2Ok;
        if (servizi.ChiudiAttesa)
            servizi.ChiudiAttesa();
    } else if (tuttiCampi) {
        for (ELEM* e : lista) {
            // All-fields searches test the whole record, with the fields the user may not see
            // blanked first.
            if (inCampo(e))
                e->ValidoGrd = VerificaCondizione(
                    platform::decodeCp1252(TestoRecordVisibile(arc, e->STR_ELEM.s)));
        }
    } else {
        for (ELEM* e : lista) {
            if (inCampo(e))
                e->ValidoGrd = VerificaCondizione(grezzo(arc, e, pos));
        }
    }
    if (normale && negata) {
        for (ELEM* e : lista)
            e->ValidoGrd = tuttoArchivio ? !e->ValidoGrd : e->ValidoGrdPrec && !e->ValidoGrd;
    }
}

bool ValoreConfrontoValido(int condizione, const QString& valore, const QString& campo)
{
    const StatoRicerca& s = statoRicerca();
    const RecArchivio* arc = s.ArchivioRicerca;
    if (!arc)
        return true;
    const int pos = PosizioneDaVoceCampo(arc, campo, s.VisualizzaNumeroCampo);
    if (pos == 0)
        return true;
    QString espanso;
    SostituisciMacroDoc(valore, {}, {}, espanso, {}, {});
    const QString v = base::MaiuscoloPulito(espanso);
    const int tipo = TipoCondizione(condizione, v);
    const int numok = numokCampo(arc, pos);
    // Only the ordering types on a date or numeric field with a non-empty value are checked; the
    // user is told of a bad date or number, and false stops the search.
    if (tipo < 4 || tipo > 7 || v.isEmpty())
        return true;
    if (numok == 2 && base::TestoDataInChiave(v) == 0) {
        base::ErroreTrPiuTr(u"Data \""_s, base::TogliSpazi(valore), u"\" errata"_s);
        return false;
    }
    double x = 0;
    if (numok == 1 && !base::TestoInNumeroOk(v, x, 30)) {
        base::ErroreTrPiuTr(u"Valore numerico errato ("_s, base::TogliSpazi(valore), u")"_s);
        return false;
    }
    return true;
}

bool EseguiRicercaArchivio(bool tuttoArchivio, bool normale, bool mostraTutti, bool conRigheAnd)
{
    StatoRicerca& s = statoRicerca();
    // A copy, so the rows run with the parameters as they were when the search started.
    const ParametriRicerca p = s.parametri;
    // Every row's value is checked before any row runs, so a refused search leaves the table
    // as it was.
    const bool righeAnd = !mostraTutti && conRigheAnd && s.RigaDueOk;
    if (!mostraTutti && !ValoreConfrontoValido(p.condizione1, p.valore1, p.campo1))
        return false;
    if (righeAnd && !ValoreConfrontoValido(p.condizione2, p.valore2, p.campo2))
        return false;
    if (righeAnd && s.RigaTreOk && !ValoreConfrontoValido(p.condizione3, p.valore3, p.campo3))
        return false;
    QElapsedTimer tempo;
    tempo.start();
    RicercaSuCampo(tuttoArchivio, normale, mostraTutti, p.condizione1, p.valore1, p.campo1);
    // Rows 2 and 3 always narrow the results with their own condition, negated or not.
    if (conRigheAnd && s.RigaDueOk) {
        RicercaSuCampo(false, true, false, p.condizione2, p.valore2, p.campo2);
        if (s.RigaTreOk)
            RicercaSuCampo(false, true, false, p.condizione3, p.valore3, p.campo3);
    }
    RiempiTabellaRisultati(!mostraTutti);
    // History is kept only for normal searches that found something, and only for row 1's value.
    if (normale && s.TrovatiRicerca > 0)
        aggiornaStoricoValori(p.valore1);
    if (!mostraTutti)
        MemorizzaRicerca();
    s.TempoRicerca = TestoTempoRicerca(tempo.elapsed());
    return true;
}

void AggiornaTotaleRicerca(int elementi)
{
    StatoRicerca& s = statoRicerca();
    s.TotaleRicerca = elementi;
    s.TestoTotaleRicerca = u" / "_s + base::InteroInTesto(elementi);
}

void RiempiTabellaRisultati(bool filtro)
{
    StatoRicerca& s = statoRicerca();
    RecArchivio* arc = s.ArchivioRicerca;
    s.TabellaOrdinata = false;
    s.tabella.clear();
    s.rigaCorrente = 0;
    if (!arc)
        return;
    const std::vector<ELEM*> lista = elementi(arc);
    // Elements inserted since the dialog opened count in the total as in the table.
    AggiornaTotaleRicerca(int(lista.size()));
    const int attivo = arc->DAT.iNcAttivo;
    // The active-field filter applies only to table fills that ask for filtering, when the filter
    // is shown, an active field exists and the choice is not 2.
    if (filtro && s.FiltroAttiviVisibile && s.parametri.attivi < 2 && attivo > 0) {
        const bool si = s.parametri.attivi == 0;
        for (ELEM* e : lista) {
            if (e->ValidoGrd)
                e->ValidoGrd = base::SNBoolSiVuoto(grezzo(arc, e, attivo)) == si;
        }
    }
    if (filtro && s.FiltroGiacenzaVisibile && s.parametri.giacenza == 1) {
        // Standard fields 22 and 59: the element stays valid when field 22 reads above 0, or when
        // composed articles are shown and field 59 is yes. Without field 22 the filter changes
        // nothing.
        const int p22 = PosizioneCampo(arc, 22);
        const int p59 = PosizioneCampo(arc, 59);
        for (ELEM* e : lista) {
            if (!e->ValidoGrd || p22 <= 0)
                continue;
            e->ValidoGrd =
                base::TestoInNumero(base::TogliSpazi(grezzo(arc, e, p22)), 30) > 0 ||
                (s.VisualizzaArticoliComposti && p59 > 0 && base::SNBool(grezzo(arc, e, p59)));
        }
    }
    s.TrovatiRicerca = ContaValidoGrd(arc->PE);
    if (!s.VisualizzaRisultati)
        return;
    std::vector<ELEM*> trovati;
    for (ELEM* e : lista) {
        if (e->ValidoGrd)
            trovati.push_back(e);
    }
    // With inverse search the table lists the found elements last-first, and numbering restarts at
    // 1 in the table's order.
    if (arc->DAT.RicercaInversaOk)
        std::reverse(trovati.begin(), trovati.end());
    for (std::size_t i = 0; i < trovati.size(); ++i)
        s.tabella.push_back({int(i) + 1, trovati[i], trovati[i]->ValidoSel});
    s.rigaCorrente = RigaInizialeRicerca();
}

int RigaInizialeRicerca()
{
    const StatoRicerca& s = statoRicerca();
    const int righe = int(s.tabella.size());
    if (righe == 0)
        return 0;
    // Either the first row, or the row that shows the last RigheVisibili rows. Example: 50 rows,
    // 20 visible gives 31; 5 rows gives 1.
    return s.VaiInizio ? 1 : std::max(1, righe - std::max(s.RigheVisibili, 1) + 1);
}

int RigheSegnate()
{
    const auto& t = statoRicerca().tabella;
    return int(std::count_if(t.begin(), t.end(), [](const auto& r) { return r.segnata; }));
}

void SegnaRigheDa(int riga)
{
    auto& t = statoRicerca().tabella;
    if (riga < 1 || riga > int(t.size()))
        return;
    // Every row from riga to the end takes the opposite of riga's own mark.
    const bool segna = !t[std::size_t(riga - 1)].segnata;
    for (std::size_t i = std::size_t(riga - 1); i < t.size(); ++i)
        t[i].segnata = segna;
}

bool SegnaRiga(int riga)
{
    StatoRicerca& s = statoRicerca();
    if (riga < 1 || riga > int(s.tabella.size()))
        return false;
    RigaTabellaRicerca& r = s.tabella[std::size_t(riga - 1)];
    // Unmarking returns false. Marking returns true only in single-choice mode, where it also
    // collects the selection and confirms the dialog.
    if (r.segnata) {
        r.segnata = false;
        return false;
    }
    r.segnata = true;
    if (!s.parametri.unSolo)
        return false;
    RaccogliSelezione();
    s.ConfermatoRicerca = true;
    return true;
}

void RaccogliSelezione()
{
    StatoRicerca& s = statoRicerca();
    RecArchivio* arc = s.ArchivioRicerca;
    if (!arc)
        return;
    // PElemtr ends as the first selected element in table order, or null.
    arc->PElemtr = nullptr;
    // With no marked row, the current row counts as marked.
    if (RigheSegnate() == 0 && s.rigaCorrente > 0 && s.rigaCorrente <= int(s.tabella.size()))
        s.tabella[std::size_t(s.rigaCorrente - 1)].segnata = true;
    const std::vector<ELEM*> lista = elementi(arc);
    for (ELEM* e : lista)
        e->ValidoSel = false;
    if (s.TabellaOrdinata) {
        // The rows moved: column 0 still names the n-th element of the table's own order.
        std::vector<ELEM*> trovati;
        for (ELEM* e : lista) {
            if (e->ValidoGrd)
                trovati.push_back(e);
        }
        if (arc->DAT.RicercaInversaOk)
            std::reverse(trovati.begin(), trovati.end());
        for (const RigaTabellaRicerca& r : s.tabella) {
            if (!r.segnata || r.numero < 1 || r.numero > int(trovati.size()))
                continue;
            ELEM* e = trovati[std::size_t(r.numero - 1)];
            e->ValidoSel = true;
            if (!arc->PElemtr)
                arc->PElemtr = e;
        }
        return;
    }
    for (const RigaTabellaRicerca& r : s.tabella) {
        // Rows whose element is no longer valid are left out.
        if (!r.segnata || !r.elemento || !r.elemento->ValidoGrd)
            continue;
        r.elemento->ValidoSel = true;
        if (!arc->PElemtr)
            arc->PElemtr = r.elemento;
    }
}

void SelezionaUnico()
{
    StatoRicerca& s = statoRicerca();
    // A single unmarked result is marked and chosen.
    if (s.tabella.size() == 1 && RigheSegnate() == 0) {
        s.rigaCorrente = 1;
        (void)SegnaRiga(1);
    }
    RaccogliSelezione();
    s.ConfermatoRicerca = true;
}

void OrdinaTabellaRicerca(int colonna, bool crescente)
{
    StatoRicerca& s = statoRicerca();
    const RecArchivio* arc = s.ArchivioRicerca;
    const std::vector<int> pos = PosizioniColonneRicerca(arc);
    const int p = colonna >= 2 && colonna - 2 < int(pos.size()) ? pos[std::size_t(colonna - 2)] : 0;
    const int numok = numokCampo(arc, p);
    // Numeric and date columns sort by value, text columns by capitals; the pair compares the
    // number first, then the text.
    const auto chiave = [&](const RigaTabellaRicerca& r) -> std::pair<double, QString> {
        if (colonna == 0)
            return {double(r.numero), {}};
        if (colonna == 1)
            return {r.segnata ? 1.0 : 0.0, {}};
        const QString t = r.elemento ? TestoCampoPosElemTrim(arc, r.elemento, p) : QString();
        if (numok == 1)
            return {base::TestoInNumero(t, 30), {}};
        if (numok == 2)
            return {double(base::TestoDataInChiave(t)), {}};
        return {0, base::Maiuscolo(t)};
    };
    std::stable_sort(s.tabella.begin(), s.tabella.end(), [&](const auto& a, const auto& b) {
        const auto ka = chiave(a);
        const auto kb = chiave(b);
        return crescente ? ka < kb : kb < ka;
    });
    // From now on RaccogliSelezione finds elements by row number.
    s.TabellaOrdinata = true;
}

bool RicercaRapida(bool daPulsante, bool* annullata)
{
    if (annullata)
        *annullata = false;
    StatoRicerca& s = statoRicerca();
    RecArchivio* arc = s.ArchivioRicerca;
    if (!arc)
        return false;
    REC_DATILOC& d = arc->DAT;
    const int campo = d.iNcRicRapd;
    // With both flags set, the user picks the quick-search characters from the field's table; a
    // cancel stops here with annullata set.
    if (d.GestRicercaRapidaOk && d.ChiediTabRicRapidaOk) {
        const QString tabella = PosizioneValida(campo, arc->Arita)
                                    ? arc->DatiCampi[std::size_t(campo)].NFTAB
                                    : QString();
        const QString segni = report::ApriRicercaRapida(tabella, d.StrRicercaRapida);
        if (!report::statoTabella().ValoreTabellaSceltoOk) {
            if (annullata)
                *annullata = true;
            return false;
        }
        d.StrRicercaRapida = segni;
    }
    const std::vector<ELEM*> lista = elementi(arc);
    const QString segni = base::TogliTuttiSpazi(d.StrRicercaRapida);
    for (ELEM* e : lista) {
        const QString valore = base::TogliSpazi(grezzo(arc, e, campo));
        if (d.GestRicercaRapidaOk && !segni.isEmpty()) {
            // An element matches when its field contains any of the characters. Example:
            // characters "AB" and field "XB" match.
            e->ValidoGrd =
                !valore.isEmpty() && std::any_of(segni.begin(), segni.end(),
                                                 [&](QChar c) { return valore.contains(c); });
        } else {
            // Feature off: every element is valid. Feature on with no characters: any element
            // whose field is not empty.
            e->ValidoGrd = !d.GestRicercaRapidaOk || !valore.isEmpty();
        }
    }
    const bool trovati = ContaValidoGrd(arc->PE) > 0;
    if (trovati || daPulsante) {
        RiempiTabellaRisultati(false);
        if (!s.tabella.empty()) {
            // Unmarking row 1 first makes SegnaRigheDa mark every row.
            s.tabella.front().segnata = false;
            SegnaRigheDa(1);
        }
        RaccogliSelezione();
    }
    // A catalogue that opens and is accepted confirms the search.
    if (trovati && serviziRicerca().ApriCatalogo && serviziRicerca().ApriCatalogo(*arc)) {
        s.ConfermatoRicerca = true;
        return true;
    }
    if (daPulsante) {
        // Started from the button, the rows are toggled back (all marked becomes all unmarked) and
        // the selection is cleared.
        SegnaRigheDa(1);
        ImpostaSelezioneTutti(arc->PE, false);
    }
    if (!trovati)
        base::AvvisoTr(u"Non esistono elementi con il campo \"Ricerca Rapida\" contrassegnato."_s);
    return false;
}

void RicercaPerGruppo(int gruppo)
{
    StatoRicerca& s = statoRicerca();
    RecArchivio* arc = s.ArchivioRicerca;
    if (!arc)
        return;
    // Matches "|n|" in the category field with spaces removed. Example: group 3 matches "|1|3|".
    const QString chiave = u'|' + QString::number(gruppo) + u'|';
    for (ELEM* e : elementi(arc))
        e->ValidoGrd = base::TogliSpazi(grezzo(arc, e, arc->DAT.iNcCatRic)).contains(chiave);
    RiempiTabellaRisultati(true);
    MemorizzaRicerca();
    if (s.TrovatiRicerca == 1)
        SelezionaUnico();
}

void MemorizzaRicerca()
{
    StatoRicerca& s = statoRicerca();
    RecArchivio* arc = s.ArchivioRicerca;
    if (!arc)
        return;
    // The mask goes 0 to 1, then doubles per remembered search up to 0x40000000; from there each
    // new search reuses that top bit.
    std::int32_t& m = arc->DAT.MaskNumPrecRic;
    if (m < 1)
        m = 1;
    else if (m < 0x3FFFFFFF)
        m *= 2;
    s.MascheraRicerca = m;
    // The row parameters are saved in a file named by the mask, then each found element gains the
    // bit.
    SalvaIn(FileRicercaMemorizzata(*arc, m));
    for (ELEM* e : elementi(arc)) {
        if (e->ValidoGrd)
            e->NumPrecRic |= m;
    }
}

void MostraRicercaMemorizzata(int maschera)
{
    StatoRicerca& s = statoRicerca();
    RecArchivio* arc = s.ArchivioRicerca;
    if (!arc)
        return;
    s.MascheraRicerca = maschera;
    for (ELEM* e : elementi(arc))
        e->ValidoGrd = (e->NumPrecRic & maschera) != 0;
    (void)CaricaDa(FileRicercaMemorizzata(*arc, maschera));
    RiempiTabellaRisultati(false);
}

void ScorriRicercheMemorizzate(bool precedente)
{
    StatoRicerca& s = statoRicerca();
    if (!s.ArchivioRicerca)
        return;
    // Back halves the mask down to 1; forward doubles it up to the newest mask in MaskNumPrecRic.
    if (precedente && s.MascheraRicerca > 1)
        MostraRicercaMemorizzata(s.MascheraRicerca / 2);
    else if (!precedente && s.MascheraRicerca < s.ArchivioRicerca->DAT.MaskNumPrecRic)
        MostraRicercaMemorizzata(s.MascheraRicerca * 2);
}

bool RicercaPrecedenteDisponibile()
{
    return statoRicerca().MascheraRicerca > 1;
}

bool RicercaSuccessivaDisponibile()
{
    const StatoRicerca& s = statoRicerca();
    // No search remembered yet (mask 0): nothing comes after.
    return s.ArchivioRicerca && s.MascheraRicerca > 0 &&
           std::int64_t(s.ArchivioRicerca->DAT.MaskNumPrecRic) >=
               std::int64_t(s.MascheraRicerca) * 2;
}

QString TestoTempoRicerca(qint64 millisecondi)
{
    // Each second shown counts a hundredth of a second.
    return QTime(0, 0)
        .addMSecs(int(std::min<qint64>(millisecondi * 100, 86'399'999)))
        .toString(u"HH:mm:ss"_s);
}

bool EsistonoRicercheMemorizzate()
{
    const std::vector<ELEM*> lista = elementi(statoRicerca().ArchivioRicerca);
    return std::any_of(lista.begin(), lista.end(),
                       [](const ELEM* e) { return e->NumPrecRic != 0; });
}

ParametriRicerca ParametriAttuali()
{
    const StatoRicerca& s = statoRicerca();
    ParametriRicerca p = s.parametri;
    p.riga2 = s.RigaDueOk;
    p.riga3 = s.RigaTreOk;
    return p;
}

void ApplicaParametri(const ParametriRicerca& p)
{
    StatoRicerca& s = statoRicerca();
    s.parametri = p;
    s.RigaDueOk = p.riga2;
    s.RigaTreOk = p.riga3;
}

void SalvaIn(const QString& file)
{
    SalvaParametriRicerca(file, ParametriAttuali());
}

bool CaricaDa(const QString& file)
{
    ParametriRicerca p = ParametriAttuali();
    if (!CaricaParametriRicerca(file, p))
        return false;
    ApplicaParametri(p);
    return true;
}

bool CaricaBloccoRicerca(int slot)
{
    StatoRicerca& s = statoRicerca();
    // One character per slot 1..9: 'S' locked, anything else not; padding makes every slot exist.
    s.BloccoRicerca = s.BloccoRicerca.leftJustified(9, u' ');
    const bool blocca = slot >= 1 && slot <= 9 && s.BloccoRicerca[slot - 1] == u'S';
    if (blocca)
        (void)CaricaDa(FileBloccoRicerca(slot));
    return blocca;
}

void SalvaBloccoRicerca(int slot, bool blocca)
{
    StatoRicerca& s = statoRicerca();
    s.BloccoRicerca = s.BloccoRicerca.leftJustified(9, u' ');
    // Parameters are saved only when locking; unlocking just marks 'N'. A slot outside 1..9 saves
    // its file but marks nothing.
    if (blocca)
        SalvaIn(FileBloccoRicerca(slot));
    if (slot >= 1 && slot <= 9)
        s.BloccoRicerca[slot - 1] = blocca ? u'S' : u'N';
}

}  // namespace archive
