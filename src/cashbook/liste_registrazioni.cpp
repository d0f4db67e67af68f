#include "cashbook/liste_registrazioni.h"

#include "base/cartelle.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/append_file.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"
#include "report/griglia.h"
#include "report/ordina.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

// A table file, Windows-1252 lines ended by CR LF:
//   header  "VersTabP_N_09_2003"; row count (empty for 0, a sizing hint only); field count;
//           any number of reserved lines of one blank; "#@>"
//   record  its fields, one per line, field 1 first; 9 lines of one blank; "#@>"

namespace cashbook {

namespace {

const QString versione = u"VersTabP_N_09_2003"_s;
const QString marcatore = u"#@>"_s;
constexpr int righeRiservateRecord = 9;
constexpr int righeRiservateIntestazione = 30;
constexpr int colonnaTipo = 1;
constexpr int colonnaData = 2;

/// A count of the header: empty is 0 (the writer leaves 0 empty), anything else that is not
/// a number is 0 and flagged.
int leggiConteggio(const QString& riga, bool& errore)
{
    const QString t = base::TogliSpazi(riga);
    if (t.isEmpty())
        return 0;
    return base::TestoInInteroErr(t, errore);
}

void intestazioni(report::Griglia& g)
{
    const QStringList titoli = IntestazioniTabPN();
    for (int c = 0; c < titoli.size(); ++c)
        g.setCell(c, 0, titoli.at(c));
}

void numeraRighe(report::Griglia& g, int da)
{
    for (int r = da; r < g.rowCount(); ++r)
        g.setCell(0, r, base::InteroInTestoOVuoto(r));
}

/// Grows the grid so that row riga and one row after it exist; new rows are numbered.
void garantisciRiga(report::Griglia& g, int riga)
{
    if (riga + 1 < g.rowCount())
        return;
    const int vecchie = g.rowCount();
    g.setRowCount(riga + 1 + RigheExtraTabPN);
    numeraRighe(g, vecchie);
}

bool tipoVuoto(const report::Griglia& g, int riga)
{
    return base::StringaVuota(g.cell(colonnaTipo, riga));
}

}  // namespace

QString NomeFileTabPN(int n)
{
    QString nome;
    if (n >= 1)
        nome = u"TabP_N"_s + QString::number(n) + u".dat"_s;
    else if (n < -2)
        nome = u"TabEmiss.dat"_s;
    else
        nome = u"TabP_N.dat"_s;
    return base::UnisciPercorso(base::cartelle().CartellaPrimaNota, nome);
}

bool RiepilogoAnnuale(int n)
{
    return n >= 1;
}

QString RecordRegistrazione(const QStringList& campi)
{
    QString testo;
    for (int i = 0; i < CampiRegistrazione; ++i)
        testo += base::CampoBarra(i < campi.size() ? campi.at(i) : QString());
    return testo;
}

QStringList CampiRecord(const QString& record)
{
    QStringList campi = record.split(u'|');
    // The text ends with a bar: the part after it is no field.
    if (!campi.isEmpty() && campi.constLast().isEmpty())
        campi.removeLast();
    while (campi.size() < CampiRegistrazione)
        campi.append(QString());
    return campi;
}

QStringList IntestazioniTabPN()
{
    return {u"N."_s,         u"Tipo Operazione"_s, u"Data"_s,     u"Riferimento"_s, u"S/N imp."_s,
            u"Imponibile"_s, u"Conto"_s,           u"Codice"_s,   u"S/N iva"_s,     u"% iva"_s,
            u"Imposta"_s,    u"Conto"_s,           u"Codice"_s,   u"S/N tot."_s,    u"Totale"_s,
            u"Conto"_s,      u"Codice"_s,          u"S/N acc."_s, u"Acconto"_s,     u"Data"_s,
            u"Conto"_s,      u"Codice"_s,          u"S/N sal."_s, u"Saldo"_s,       u"Data"_s,
            u"Conto"_s,      u"Codice"_s,          u"Agg.Pag."_s, u"Agg.Pag."_s,    u"Rif.PN"_s,
            u"Reg..."_s};
}

QByteArray formatAccodaTabPN(const QString& record, bool intestazione)
{
    QStringList righe;
    if (intestazione)
        righe << versione << u"10"_s << u"100"_s << marcatore;
    QString resto = record;
    while (!resto.isEmpty())
        righe << base::EstraiCampoBarra(resto);
    for (int i = 0; i < righeRiservateRecord; ++i)
        righe << u" "_s;
    righe << marcatore;
    return platform::joinCp1252Lines(righe);
}

platform::Result AccodaTabPN(const QString& record, int n)
{
    const QString nome = NomeFileTabPN(n);
    const QString esistente = platform::findExistingPath(nome);
    // One append of header and record, on disk when it returns: a failure leaves the file as
    // it was, a file this call created is removed again, and a power cut before the end leaves
    // a mark the next reader or append takes it out by.
    platform::Result r = platform::settleAppend(esistente + u".acc"_s);
    const bool nuovo = !QFile::exists(esistente);
    if (r.ok)
        r = platform::appendWithMark(esistente, formatAccodaTabPN(record, nuovo),
                                     esistente + u".acc"_s);
    if (!r.ok) {
        base::ScriviErrDebug(u"@ AccodaTabPN "_s + esistente + u" Errore IO "_s, 112);
        base::MostraErrore(u"Elenco registrazioni non aggiornato: "_s + esistente + u" ("_s +
                           r.message + u')');
    }
    return r;
}

LetturaTabPN parseTabPN(QByteArrayView bytes, int n, report::Griglia& g)
{
    const QStringList righe = platform::splitCp1252Lines(bytes);
    qsizetype i = 0;
    const auto fine = [&] { return i >= righe.size(); };
    const auto prossima = [&]() -> QString { return fine() ? QString() : righe.at(i++); };

    LetturaTabPN esito;
    (void)prossima();  // the version, not compared
    int conteggio = leggiConteggio(prossima(), esito.datiErrati);
    int campi = leggiConteggio(prossima(), esito.datiErrati);
    campi = std::clamp(campi, 0, CampiRegistrazione);
    while (!fine() && prossima() != marcatore) {
    }

    // The count is only a hint: a wild one must not size the grid.
    conteggio = std::clamp(conteggio, 0, int(std::min<qsizetype>(righe.size(), 1'000'000)));
    g.setColCount(CampiRegistrazione + 1);
    g.setRowCount(std::max(RigheMinimeTabPN, conteggio + RigheExtraTabPN));
    report::PulisciDatiSg(g, 0);
    intestazioni(g);
    numeraRighe(g, 1);

    const bool riepilogo = RiepilogoAnnuale(n);
    QStringList buffer;
    int riga = 0;
    while (!fine()) {
        const qsizetype inizio = i;
        buffer.clear();
        bool corto = false;
        // A record whose fields are followed by its blank reserved lines and its end mark is
        // whole, even with a field that reads as the mark; otherwise the mark met early ends a
        // record cut short.
        const qsizetype dopo = inizio + campi;
        qsizetype k = dopo;
        while (k < righe.size() && righe.at(k) != marcatore && righe.at(k).trimmed().isEmpty())
            ++k;
        const bool intero = dopo <= righe.size() && (k == righe.size() || righe.at(k) == marcatore);
        for (int c = 0; c < campi; ++c) {
            if (fine() || (!intero && righe.at(i) == marcatore)) {
                corto = true;
                break;
            }
            buffer << prossima();
        }
        if (corto) {
            esito.parziale = true;
            if (esito.errore.isEmpty())
                esito.errore = u"record incompleto alla riga "_s + QString::number(inizio + 1);
        }
        while (!fine() && prossima() != marcatore) {
        }

        if (riepilogo) {
            ++riga;
        } else {
            const QString tipo = buffer.isEmpty() ? QString() : buffer.at(0);
            riga = 1;
            for (;; ++riga) {
                garantisciRiga(g, riga);
                const QString t = g.cell(colonnaTipo, riga);
                if (t.isEmpty() || t == tipo)
                    break;
            }
            if (!g.cell(colonnaTipo, riga).isEmpty())
                ++esito.sostituzioni;
        }
        garantisciRiga(g, riga);
        for (int c = 0; c < buffer.size(); ++c)
            g.setCell(c + 1, riga, buffer.at(c));
    }
    esito.righeInUso = UltimaRigaTabPN(g);
    return esito;
}

LetturaTabPN LeggiTabPN(int n, report::Griglia& griglia, report::Griglia& snapshot)
{
    const QString nome = platform::findExistingPath(NomeFileTabPN(n));
    // A record a power cut left in part goes first.
    if (const platform::Result r = platform::settleAppend(nome + u".acc"_s); !r.ok)
        base::ScriviErrDebug(u"@ VisualizzaDati >>> "_s + nome + u' ' + r.message, 113);
    QByteArray bytes;
    QFile f(nome);
    QString errore;
    if (f.open(QIODevice::ReadOnly)) {
        bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            errore = f.errorString();
    } else if (f.exists()) {
        errore = f.errorString();
    }
    base::statoNumeri().UltimoTestoErrato.clear();
    LetturaTabPN esito = parseTabPN(bytes, n, griglia);
    // The user is told: an empty or partial list saved from here would replace the file.
    if (!errore.isEmpty()) {
        esito.nonLetto = true;
        base::ScriviErrDebug(u"@ VisualizzaDati >>> "_s + nome + u" Errore IO "_s + errore, 113);
        base::ErroreTrPiu(u"Lettura file "_s, nome + u": "_s + errore);
    }
    base::SegnalaDatiErrati(esito.datiErrati, nome);
    if (esito.parziale) {
        base::ScriviErrDebug(u"@ VisualizzaDati >>> "_s + nome + u' ' + esito.errore, 113);
        base::ErroreTrPiu(u"Lettura file "_s,
                          nome + u" ("_s + esito.errore + u"): letto solo in parte"_s);
    }

    report::copiaGriglia(griglia, snapshot);
    const bool riepilogo = RiepilogoAnnuale(n);
    if (esito.righeInUso > 1)
        (void)report::OrdinaColonnaSg(griglia, riepilogo ? colonnaData : colonnaTipo, 1,
                                      esito.righeInUso, 1, 0, riepilogo ? 1 : 0, nullptr);

    // A list read in part, or with a count that is not a number, is never written back.
    if (!riepilogo && LettoPerIntero(esito) && esito.sostituzioni > 10 &&
        double(esito.sostituzioni) / std::max(1, esito.righeInUso) > 0.2)
        (void)ScriviTabPN(n, griglia);
    return esito;
}

bool LettoPerIntero(const LetturaTabPN& letto)
{
    return !letto.parziale && !letto.nonLetto && !letto.datiErrati;
}

bool RigheTabPNDiverse(const report::Griglia& a, const report::Griglia& b)
{
    const int ultima = std::max(UltimaRigaTabPN(a), UltimaRigaTabPN(b));
    for (int r = 1; r <= ultima; ++r)
        for (int c = 1; c <= CampiRegistrazione; ++c)
            if (a.cell(c, r) != b.cell(c, r))
                return true;
    return false;
}

int UltimaRigaTabPN(const report::Griglia& griglia)
{
    for (int r = griglia.rowCount() - 1; r >= 1; --r)
        if (!tipoVuoto(griglia, r))
            return r;
    return 0;
}

QByteArray formatTabPN(const report::Griglia& g)
{
    const int ultima = UltimaRigaTabPN(g);
    QStringList righe;
    righe << versione << (ultima == 0 ? QString() : QString::number(ultima))
          << QString::number(CampiRegistrazione);
    for (int i = 0; i < righeRiservateIntestazione; ++i)
        righe << u" "_s;
    righe << marcatore;
    for (int r = 1; r <= ultima; ++r) {
        if (tipoVuoto(g, r))
            continue;
        for (int c = 1; c <= CampiRegistrazione; ++c)
            righe << base::TestoPulito(g.cell(c, r));
        for (int i = 0; i < righeRiservateRecord; ++i)
            righe << u" "_s;
        righe << marcatore;
    }
    return platform::joinCp1252Lines(righe);
}

platform::Result ScriviTabPN(int n, const report::Griglia& griglia)
{
    const QString nome = platform::findExistingPath(NomeFileTabPN(n));
    // A mark left would later cut the end of the new file.
    platform::Result r = platform::settleAppend(nome + u".acc"_s);
    if (r.ok)
        r = platform::writeWholeFile(nome, formatTabPN(griglia));
    if (!r.ok) {
        base::ScriviErrDebug(u"@ SalvaDati "_s + nome + u" Errore IO "_s + r.message, 112);
        // The user's edits would otherwise look saved.
        base::MostraErrore(u"Elenco registrazioni non salvato: "_s + nome + u" ("_s + r.message +
                           u')');
    }
    return r;
}

void FiltraTabPN(report::Griglia& g, const report::Griglia& snapshot, bool tutte,
                 const QString& filtro)
{
    const QString f = filtro.toUpper();
    if (tutte || f.isEmpty()) {
        report::copiaGriglia(snapshot, g);
        return;
    }
    g.setRowCount(std::max(g.rowCount(), snapshot.rowCount()));
    for (int r = 1; r < g.rowCount(); ++r)
        for (int c = 1; c <= CampiRegistrazione; ++c)
            g.setCell(c, r, QString());
    int dest = 1;
    for (int r = 1; r < snapshot.rowCount(); ++r) {
        bool trovato = false;
        for (int c = 0; c <= CampiRegistrazione && !trovato; ++c)
            trovato = snapshot.cell(c, r).toUpper().contains(f);
        if (!trovato)
            continue;
        for (int c = 0; c <= CampiRegistrazione; ++c)
            g.setCell(c, dest, snapshot.cell(c, r));
        ++dest;
    }
}

QString RecordRigaTabPN(const report::Griglia& griglia, int riga)
{
    QStringList campi;
    for (int c = 1; c <= CampiRegistrazione; ++c)
        campi << griglia.cell(c, riga);
    return RecordRegistrazione(campi);
}

void CancellaRigaTabPN(report::Griglia& g, int riga)
{
    if (riga <= 0)
        return;
    const int ultima = g.rowCount() - 1;
    for (int r = riga; r < ultima; ++r)
        for (int c = 1; c <= CampiRegistrazione; ++c)
            g.setCell(c, r, g.cell(c, r + 1));
    for (int c = 1; c <= CampiRegistrazione; ++c)
        g.setCell(c, ultima, QString());
}

void DuplicaRigaTabPN(report::Griglia& g, int riga)
{
    const int inUso = UltimaRigaTabPN(g);
    if (riga <= 0 || riga >= g.rowCount() - 1 || riga > inUso)
        return;
    // The last row in use moves down one: make room when it is the grid's last.
    if (inUso + 1 >= g.rowCount()) {
        const int vecchie = g.rowCount();
        g.setRowCount(inUso + 2);
        numeraRighe(g, vecchie);
    }
    for (int r = inUso; r >= riga; --r)
        for (int c = 1; c <= CampiRegistrazione; ++c)
            g.setCell(c, r + 1, g.cell(c, r));
}

}  // namespace cashbook
