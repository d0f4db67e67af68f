/*
 * Carries out bulk changes on an account's registrations over a period: one code to another, a
 * code conversion table, deletion, or euro amounts to lire. It also reads and writes that
 * conversion table as a file. EseguiModificaRapida checks the period and codes and stores them in
 * the shared statoModificaRapida. It then runs ModificaRegistrazioniPeriodo, which walks the month
 * files through perFileDelPeriodo. For each file it locks, reads, applies applica to the movements
 * in range, and rewrites the file with its totals through scriviMeseConSaldi. CercaCodiciUsati
 * walks the same files without locks and fills the table with the codes found. applica reads
 * CodiceDa and CodiceA from the shared state, so they must be set before a pass.
 */
#include "cashbook/modifica_registrazioni.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/saldi.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

constexpr int RigheVuoteTab = 20;
// Lines scanned for the marker before reading gives up looking and takes the cells from where the
// scan stopped.
constexpr int MassimoRigheMarcatore = 1001;
constexpr char16_t MarcatoreTab[] = u"Vx9Ukj";
// Column indexes into RigaTabModDaa, in the order of the headings written by intestaTabModDaa.
constexpr int ColDal = 0;
constexpr int ColAl = 1;
constexpr int ColUtilizzato = 2;
constexpr int ColAnnotazioneTab = 3;
constexpr int ColDescrizione = 4;

// Used both to find the last row and to write every cell, so a cell of only spaces or control
// characters counts as empty in both places.
QString cellaPulita(const QString& testo)
{
    return base::TogliSpazi(base::SoloStampabili(testo));
}

// Logs instead of throwing, because it runs inside the catch that rethrows. A second exception
// there would replace the one being propagated.
void releaseArchiveLock(const QString& path)
{
    try {
        base::SbloccaArchivio(path);
    } catch (const std::exception& e) {
        base::RegistraErrore(u"Sblocco archivio "_s + path + u": "_s +
                             QString::fromLocal8Bit(e.what()));
    }
}

/// The operation on one movement; the number of changes counted.
int applica(OperazioneModifica op, const TabModDaa& tab, int ultima, TMovPrimaNota& m)
{
    // CambioCodice compares against the already normalized CodiceDa as stored by
    // EseguiModificaRapida; no normalization happens here.
    const StatoModificaRapida& s = statoModificaRapida();
    switch (op) {
        case OperazioneModifica::CambioCodice:
            if (m.code != s.CodiceDa)
                return 0;
            m.code = s.CodiceA;
            return 1;
        case OperazioneModifica::Tabella: {
            // Later rows see the code already converted: A to B then B to C gives C. The
            // table's codes are read as the two code fields are (a table file of an earlier
            // run may hold "e0004"); a "dal cod." as the file holds it still matches.
            const auto codice = [](const QString& t) {
                return NormalizzaCodice(t, true).left(MaxCodiceMovimento);
            };
            // Counts rows applied, not movements: with rows A→B and B→C, a movement coded A passes
            // both and adds 2.
            int n = 0;
            for (int r = 1; r <= ultima; ++r) {
                // Row 0 holds the headings, so matching starts at row 1 and stops at the last row
                // with a "dal cod.".
                const RigaTabModDaa& riga = tab[std::size_t(r)];
                if (base::StringaVuota(riga[ColDal]) || base::StringaVuota(riga[ColAl]) ||
                    (riga[ColDal] != m.code && codice(riga[ColDal]) != m.code))
                    continue;
                m.code = codice(riga[ColAl]);
                ++n;
            }
            return n;
        }
        // A movement with blank code and annotation is the kind formatMonthFile leaves out, so the
        // rewrite drops it.
        case OperazioneModifica::Cancella:
            m.amount = 0;
            m.code.clear();
            m.annotation.clear();
            return 1;
        case OperazioneModifica::ConvertiLire:
            m.amount = base::EuroInLire(m.amount);
            return 1;
    }
    // Reached only by a value outside the enumerators.
    return 0;
}

/// Visits the files of the account and the period: each month file with the range of days
/// to work on, or the single sheet (month and year 0) with the range of date keys.
template <typename Visita>
void perFileDelPeriodo(const Conto& conto, int giorno1, int mese1, int anno1, int giorno2,
                       int mese2, int anno2, Visita visita)
{
    // A single sheet is visited once with month and year 0, and with whole date keys as the range
    // instead of days.
    if (conto.schedaUnica) {
        visita(percorsoMese({conto, mese1, anno1}), 0, 0, base::ChiaveData(giorno1, mese1, anno1),
               base::ChiaveData(giorno2, mese2, anno2));
        return;
    }
    // For example, 15/11/2023 to 10/02/2024 visits November days 15–31, December 1–31, January
    // 1–31 and February 1–10. The key of 1 March is past the end, so the loop stops.
    const int fine = base::ChiaveData(giorno2, mese2, anno2);
    int m = mese1;
    int a = anno1;
    int d = giorno1;
    while (base::ChiaveData(1, m, a) <= fine) {
        // Every month but the last takes 31 as its upper day, which covers the last day of any
        // month.
        const int ultimo = (m == mese2 && a == anno2) ? giorno2 : 31;
        visita(percorsoMese({conto, m, a}), m, a, d, ultimo);
        if (++m > 12) {
            m = 1;
            ++a;
        }
        d = 1;
    }
}

bool nelPeriodo(const TMovPrimaNota& mv, bool schedaUnica, int da, int a)
{
    // Month files are ranged by day alone, the single sheet by full date key, matching the bounds
    // perFileDelPeriodo passes.
    const int v = schedaUnica ? mv.dateKey : mv.day;
    return v >= da && v <= a;
}

/// Rewrites one month file (mese 0: the single sheet, whose bare days stay as they are)
/// with its totals; false when it was not written.
bool scriviMeseConSaldi(const Conto& conto, const QString& percorso, int mese, int anno,
                        std::vector<TMovPrimaNota>& lista)
{
    // A bare day belongs to this file's month, whatever month is active.
    int scritti = 0;
    const QByteArray bytes = formatMonthFile(lista, scritti, mese, anno);
    // The totals are those of the movements written: one the file leaves out (blank code
    // and annotation) must not count.
    double entrate = 0;
    double uscite = 0;
    for (const TMovPrimaNota& m : lista)
        if (!base::StringaVuota(m.code + m.annotation))
            (CodiceEntrata(m.code) ? entrate : uscite) += m.amount;
    // The write is handed over as a callback, so updateMonthWithTotals decides when it happens. A
    // failure is shown here with the path and message.
    const auto scrivi = [&]() {
        const platform::Result r = writeMonthFile(percorso, bytes);
        if (!r.ok)
            base::MostraErrore(u"Registrazioni non modificate nel file "_s + percorso + u" ("_s +
                               r.message + u')');
        return r;
    };
    // The result is the update's meseCambiato, which is false when the file was not written. The
    // caller then counts nothing for the month.
    return updateMonthWithTotals(conto, anno, scrivi, {mese, entrate, uscite, false}).meseCambiato;
}

bool inElencoCodici(const QString& codice)
{
    // Sees only the list currently loaded; RicercaCodiciUsati loads it before the search when
    // soloVecchi is set.
    const std::vector<TCodiceMovimento>& l = statoCodici().ListaCodici;
    return std::any_of(l.begin(), l.end(),
                       [&](const TCodiceMovimento& c) { return c.code == codice; });
}

bool periodoValido(const QDate& dal, const QDate& al)
{
    // Only the year numbers are compared: 2010 to 2021 asks for confirmation, 2010-01-01 to
    // 2020-12-31 does not. The question comes before the order check.
    if (al.year() - dal.year() > 10 &&
        !base::Domanda(u"Confermi elaborazione superiore a 10 anni"_s))
        return false;
    if (base::ChiaveData(al.day(), al.month(), al.year()) <
        base::ChiaveData(dal.day(), dal.month(), dal.year())) {
        base::MostraErrore(u"Intervallo errato"_s);
        return false;
    }
    return true;
}

}  // namespace

StatoModificaRapida& statoModificaRapida()
{
    // Declared before s, so the reset is registered on the first call. It resets by assigning a
    // default-constructed state.
    static const platform::StateReset reset{[] { statoModificaRapida() = {}; }};
    static StatoModificaRapida s;
    return s;
}

void intestaTabModDaa(TabModDaa& tab)
{
    // Guarantees row 0 exists, then overwrites it whatever a file put there.
    if (tab.empty())
        tab.resize(1);
    tab[0] = {u"dal cod."_s, u"al cod."_s, u"N.Utilizzato"_s, u"Annotazione"_s,
              u"Descrizione codice"_s};
}

TabModDaa tabModDaaVuota()
{
    // Headings in row 0 and 100 empty rows.
    TabModDaa tab(101);
    intestaTabModDaa(tab);
    return tab;
}

int ultimaRigaTabModDaa(const TabModDaa& tab)
{
    // Tests the raw cell, unlike formatTabModDaa, which tests the cleaned one.
    for (int r = int(tab.size()) - 1; r >= 1; --r)
        if (!tab[std::size_t(r)][ColDal].isEmpty())
            return r;
    return 0;
}

QByteArray formatTabModDaa(const TabModDaa& tab)
{
    // The last row is counted on the cells as written, so the file reads back the same.
    int ultima = 0;
    // Scans from the bottom and stops at the first row whose cleaned "dal cod." is not empty.
    for (int r = int(tab.size()) - 1; r >= 1 && ultima == 0; --r)
        if (!cellaPulita(tab[std::size_t(r)][ColDal]).isEmpty())
            ultima = r;
    QStringList righe;
    righe << QString::number(ultima) << QString::number(ColonneTabModDaa);
    for (int i = 0; i < RigheVuoteTab; ++i)
        righe << QString();
    righe << QStringView(MarcatoreTab).toString();
    for (int r = 0; r <= ultima && r < int(tab.size()); ++r)
        for (const QString& c : tab[std::size_t(r)])
            righe << cellaPulita(c);
    return platform::joinCp1252Lines(righe);
}

void parseTabModDaa(QByteArrayView bytes, TabModDaa& tab, bool& numeroErrato)
{
    const QStringList righe = platform::splitCp1252Lines(bytes);
    int righeTab = base::TestoInInteroErr(righe.value(0), numeroErrato);
    int colonne = base::TestoInInteroErr(righe.value(1), numeroErrato);
    // Counts no file of ours holds: they would only make the table huge.
    righeTab = std::clamp(righeTab, 0, 100000);
    colonne = std::clamp(colonne, 0, 1000);
    qsizetype i = 2;
    for (int letti = 0; i < righe.size() && letti < MassimoRigheMarcatore; ++letti)
        if (righe[i++] == QStringView(MarcatoreTab))
            break;
    // Every row is emptied, with 100 spare rows past the counted ones.
    tab.assign(std::size_t(righeTab) + 100, RigaTabModDaa{});
    // Cells past the last line are empty, as the table already is: a file cut short after
    // large counts ends the reading instead of walking every missing cell.
    for (int r = 0; r <= righeTab && i < righe.size(); ++r) {
        for (int c = 0; c < colonne && i < righe.size(); ++c) {
            const QString& testo = righe[i++];
            // Columns past the fifth are read and dropped, so the next row still starts on its own
            // line.
            if (c < ColonneTabModDaa)
                tab[std::size_t(r)][std::size_t(c)] = testo;
        }
    }
    // Headings come back whatever the file held in row 0.
    intestaTabModDaa(tab);
}

QString percorsoTabModDaa()
{
    return base::cartelle().CartellaTmp + u"Tab_pModDaa.tmp"_s;
}

bool LeggiTabModDaa(TabModDaa& tab)
{
    const QString percorso = platform::findExistingPath(percorsoTabModDaa());
    QFile f(percorso);
    if (!base::ControllaIOLettura(u"CaricaDa >>> "_s + percorso,
                                  base::openWithIoCode(f, QIODevice::ReadOnly))) {
        intestaTabModDaa(tab);
        // A missing file counts as read, since the table is just empty. An existing file that
        // could not be opened gives false.
        return !QFileInfo::exists(percorso);
    }
    bool errato = false;
    parseTabModDaa(f.readAll(), tab, errato);
    f.close();
    // Shows the bad-number message for the path only when a count failed to read.
    base::SegnalaDatiErrati(errato, percorso);
    return !errato;
}

platform::Result ScriviTabModDaa(const TabModDaa& tab)
{
    const QString percorso = platform::findExistingPath(percorsoTabModDaa());
    const platform::Result r = platform::writeWholeFile(percorso, formatTabModDaa(tab));
    if (!r.ok)
        (void)base::ControllaIOScrittura(
            u"SalvaIn"_s, base::codiceIoDaErrno(platform::lastSaveError(), percorso));
    return r;
}

int ModificaRegistrazioniPeriodo(const Conto& conto, OperazioneModifica op, const TabModDaa& tab,
                                 int giorno1, int mese1, int anno1, int giorno2, int mese2,
                                 int anno2)
{
    // The table's last row is found once for the whole pass, and only the Tabella operation uses
    // it.
    const int ultima = op == OperazioneModifica::Tabella ? ultimaRigaTabModDaa(tab) : 0;
    int contatore = 0;
    perFileDelPeriodo(
        conto, giorno1, mese1, anno1, giorno2, mese2, anno2,
        [&](const QString& nome, int mese, int anno, int da, int a) {
            const QString percorso = platform::findExistingPath(nome);
            // A lock that is refused leaves this month untouched and uncounted.
            if (!base::AttendiBloccoArchivioTitolo(percorso, u"Prima Nota Contabile"_s))
                return;
            try {
                LetturaMese letto = leggiMese(percorso);
                int n = 0;
                // A month read only in part gets no changes, so it is never written back shorter
                // than it was.
                if (!letto.esito.partial())
                    for (TMovPrimaNota& m : letto.movimenti)
                        if (nelPeriodo(m, conto.schedaUnica, da, a))
                            n += applica(op, tab, ultima, m);
                // Changes count only when the month was actually written.
                if (n > 0 && scriviMeseConSaldi(conto, percorso, mese, anno, letto.movimenti))
                    contatore += n;
            } catch (...) {
                releaseArchiveLock(percorso);
                throw;
            }
            releaseArchiveLock(percorso);
        });
    // Stored so the window can show the count of the last pass.
    statoModificaRapida().ContatoreModificaRapida = contatore;
    return contatore;
}

int CercaCodiciUsati(const Conto& conto, TabModDaa& tab, bool soloVecchi, int giorno1, int mese1,
                     int anno1, int giorno2, int mese2, int anno2, int& nuovi)
{
    int analizzate = 0;
    perFileDelPeriodo(
        conto, giorno1, mese1, anno1, giorno2, mese2, anno2,
        [&](const QString& nome, int, int, int da, int a) {
            const LetturaMese letto = leggiMese(platform::findExistingPath(nome));
            for (const TMovPrimaNota& m : letto.movimenti) {
                if (!nelPeriodo(m, conto.schedaUnica, da, a) || base::StringaVuota(m.code))
                    continue;
                if (soloVecchi && inElencoCodici(m.code))
                    continue;
                // Rows fill from 1 without gaps, so the first empty "dal cod." ends the used rows.
                // Codes are compared exactly as the file holds them.
                std::size_t r = 1;
                while (r < tab.size() && !tab[r][ColDal].isEmpty() && tab[r][ColDal] != m.code)
                    ++r;
                if (r >= tab.size())
                    tab.resize(tab.size() + 100);
                RigaTabModDaa& riga = tab[r];
                // A new code keeps the annotation of its first movement found and a use count of
                // 1; a repeat only raises the count.
                if (riga[ColDal].isEmpty()) {
                    riga[ColDal] = m.code;
                    riga[ColAnnotazioneTab] = m.annotation;
                    riga[ColUtilizzato] = u"1"_s;
                    ++nuovi;
                } else {
                    riga[ColUtilizzato] =
                        QString::number(base::TestoInIntero(riga[ColUtilizzato]) + 1);
                }
                ++analizzate;
            }
        });
    return analizzate;
}

QString EseguiModificaRapida(const Conto& conto, OperazioneModifica op, const TabModDaa& tab,
                             const QDate& dal, const QDate& al, const QString& codice1,
                             const QString& codice2, const QString& didascalia)
{
    StatoModificaRapida& s = statoModificaRapida();
    // Cleared first, so a refusal below leaves the count at 0.
    s.ContatoreModificaRapida = 0;
    // Taken before any refusal: the window shows them back, and the last run's codes would
    // otherwise come back into its fields.
    s.CodiceDa = NormalizzaCodice(codice1, true).left(MaxCodiceMovimento);
    s.CodiceA = NormalizzaCodice(codice2, true).left(MaxCodiceMovimento);
    if (!periodoValido(dal, al))
        return {};
    if (op == OperazioneModifica::CambioCodice &&
        (base::StringaVuota(s.CodiceDa) || base::StringaVuota(s.CodiceA))) {
        base::MostraErrore(u"Codice errato"_s);
        return {};
    }
    const int n = ModificaRegistrazioniPeriodo(conto, op, tab, dal.day(), dal.month(), dal.year(),
                                               al.day(), al.month(), al.year());
    // A remembered code that was just changed away follows to its new code, whether or not any
    // registration changed.
    if (!s.CodiceModificaRapida.isEmpty() && s.CodiceModificaRapida == s.CodiceDa &&
        op == OperazioneModifica::CambioCodice)
        s.CodiceModificaRapida = s.CodiceA;
    // The code list is freed after every pass that got this far.
    LiberaCodici();
    if (n == 0)
        return u"Nessuna registrazione trovata"_s;
    const QString testo =
        didascalia + (n == 1 ? u"ta "_s : u"te "_s) + base::InteroInTesto(n) + u" reg."_s;
    base::AccodaLogModulo(5, testo, 16);
    return testo;
}

QString EseguiModificaRapida(OperazioneModifica op, const TabModDaa& tab, const QDate& dal,
                             const QDate& al, const QString& codice1, const QString& codice2,
                             const QString& didascalia)
{
    return EseguiModificaRapida(contoAttivo(), op, tab, dal, al, codice1, codice2, didascalia);
}

QString RicercaCodiciUsati(const Conto& conto, TabModDaa& tab, bool soloVecchi, const QDate& dal,
                           const QDate& al)
{
    if (!periodoValido(dal, al))
        return {};
    if (soloVecchi)
        (void)CaricaCodici(percorsoCodici(conto), true);
    int nuovi = 0;
    const int analizzate = CercaCodiciUsati(conto, tab, soloVecchi, dal.day(), dal.month(),
                                            dal.year(), al.day(), al.month(), al.year(), nuovi);
    LiberaCodici();
    QString testo;
    if (analizzate > 0)
        testo = u"Analizzate "_s + QString::number(analizzate) + u" reg.   "_s;
    if (nuovi == 0)
        testo += u"Nessun nuovo codice trovato"_s;
    else if (nuovi == 1)
        testo += u"Trovato un nuovo codice"_s;
    else
        testo += u"Trovati "_s + QString::number(nuovi) + u" nuovi codici"_s;
    return testo;
}

QString RicercaCodiciUsati(TabModDaa& tab, bool soloVecchi, const QDate& dal, const QDate& al)
{
    return RicercaCodiciUsati(contoAttivo(), tab, soloVecchi, dal, al);
}

void DecodificaCodiciTabella(TabModDaa& tab)
{
    DecodificaCodiciTabella(contoAttivo(), tab);
}

void DecodificaCodiciTabella(const Conto& conto, TabModDaa& tab)
{
    (void)CaricaCodici(percorsoCodici(conto), true);
    // Row 0 is skipped; rows without a code keep whatever description they had.
    for (std::size_t r = 1; r < tab.size(); ++r)
        if (!base::StringaVuota(tab[r][ColDal]))
            tab[r][ColDescrizione] = DescrizioneCodice(tab[r][ColDal]);
}

}  // namespace cashbook
