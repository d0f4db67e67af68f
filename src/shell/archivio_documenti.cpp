/*
 * Reads the fixed-length records of a document archive's KEY, TST and DTT files into plain
 * structs, and turns them into the record viewer's six-cell rows, headings, column widths and size
 * check, plus a search filter over the rows. contestoDocCorrente and impostaContestoDoc only
 * forward to the ServiziDocumenti hooks, which are installed elsewhere. ElencaRecordDoc and
 * ElencaFileRecordDoc measure the file and load the STR overflow bytes when the record kind needs
 * them. They then pass fixed-size slices to accodaRigheDoc, which decodes each one with
 * LeggiRecKey, LeggiRecTestata or LeggiRecDettaglio; the last two follow STR chains through
 * LeggiTestoStr.
 */
#include "shell/archivio_documenti.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/binary_record.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"

#include <QDate>
#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

ServiziDocumenti& serviziDocumenti()
{
    // The callback is handed to platform::StateReset once, on first use; it clears every hook by
    // assigning a default-built ServiziDocumenti to the same static instance.
    static const platform::StateReset reset{[] { serviziDocumenti() = {}; }};
    static ServiziDocumenti s;
    return s;
}

ContestoDoc contestoDocCorrente()
{
    // A hook that is stored but empty counts as absent, so the fallback context is built instead.
    if (const auto& salva = serviziDocumenti().SalvaContestoDoc)
        return salva();
    ContestoDoc c;
    // Only the year comes from the shared date state; type, series and number keep the struct
    // defaults 4, 0 and 0.
    c.anno = base::statoDate().AnnoLavoro;
    return c;
}

void impostaContestoDoc(const ContestoDoc& contesto)
{
    if (const auto& ripristina = serviziDocumenti().RipristinaContestoDoc)
        ripristina(contesto);
}

QString NomeFileTabNote()
{
    return base::UnisciPercorso(base::cartelle().CartellaParametri, u"Tab_Note.tab"_s);
}

bool DocVendita(int tipo)
{
    // Types 5, 6, 7 and every other value give false.
    return (tipo >= 1 && tipo <= 4) || tipo == 30;
}

QString EstensioneRecordDoc(TipoRecordDoc tipo)
{
    switch (tipo) {
        case TipoRecordDoc::Key:
            return u"KEY"_s;
        case TipoRecordDoc::Testata:
            return u"TST"_s;
        case TipoRecordDoc::Dettaglio:
            // Dettaglio leaves the switch, so the return after it answers both Dettaglio and any
            // value outside the three enumerators.
            break;
    }
    return u"DTT"_s;
}

int LunghezzaRecordDoc(TipoRecordDoc tipo)
{
    switch (tipo) {
        case TipoRecordDoc::Key:
            return LunghezzaRecKey;
        case TipoRecordDoc::Testata:
            return LunghezzaRecTestata;
        case TipoRecordDoc::Dettaglio:
            // As in EstensioneRecordDoc, the return after the switch covers Dettaglio and any
            // other value.
            break;
    }
    return LunghezzaRecDettaglio;
}

// Key record (50 bytes), the fields shown:
//   0  int32  NumDoc, the document's position
//   4  int32  printed document number
//  15  char   status: "N" in use, "A" empty
//  16  int32  header record in the TST file
//  20  int32  first row record in the DTT file
// Header record (5126 bytes):
//  28  word   DGG, 30 DMM, 32 DAA
// 258  byte   NumUtenteIns5
// 275  18 x 255  text blocks, each a length byte and up to 254 characters, joined into the
//                "~" field list: DestFattNom1, DestFattNom2, ... PartitaIva is the 14th
// 4878 int32  first STR record of the text that did not fit (0 none)
// 5121 int32  NumDoc, 5125 char Stato2
// Row record (380 bytes):
//   0  int32  NREC_SUCC, 4 int32 NumDoc, 8 char Stato3
// 117  length byte and 162 characters: CodArt~DSCR~...
// 280  int32  first STR record of the row text that did not fit
// STR record (100 bytes):
//   0  int32  next record of the chain, 13 length byte and 86 characters

namespace {

// A header block is 255 bytes, so it carries at most 254 characters after its length byte.
constexpr int offsetTestiTestata = 275;
constexpr int blocchiTestata = 18;
constexpr int lunghezzaBlocco = 255;
constexpr int offsetInizioStrTestata = 4878;
constexpr int offsetTestoRiga = 117;
constexpr int capacitaTestoRiga = 162;
constexpr int offsetInizioStrRiga = 280;
constexpr int capacitaPezzoStr = 86;
constexpr int maxAnelliStr = 255;
constexpr std::int32_t fineCatena = 99999999;

// Each helper below starts a fresh reader at its own offset, so fields can be read in any order.
platform::LeReader lettoreA(QByteArrayView record, qsizetype offset)
{
    platform::LeReader r(record);
    r.skip(offset);
    return r;
}

std::int32_t i32A(QByteArrayView record, qsizetype offset)
{
    return lettoreA(record, offset).i32();
}

int u16A(QByteArrayView record, qsizetype offset)
{
    return lettoreA(record, offset).u16();
}

int u8A(QByteArrayView record, qsizetype offset)
{
    return lettoreA(record, offset).u8();
}

QChar carattereA(QByteArrayView record, qsizetype offset)
{
    return lettoreA(record, offset).character();
}

// A length byte above the capacity counts as the capacity: the store writes none, and a
// damaged one must not read into the next field.
QString stringaCorta(QByteArrayView record, qsizetype offset, int capacita)
{
    // An offset at or past the end gives an empty string instead of reading a length byte.
    if (offset >= record.size())
        return {};
    // Worked: with capacity 162, a stored length of 200 reads as 162. The slice is then cut to the
    // bytes left, so a 200-byte buffer read at offset 117 gives at most 200 - 117 - 1 = 82
    // characters.
    const int lunghezza = std::min(u8A(record, offset), capacita);
    return platform::decodeCp1252(
        record.sliced(offset + 1)
            .first(std::min<qsizetype>(lunghezza, record.size() - offset - 1)));
}

QString testoStato(QChar c)
{
    // A null QChar gives an empty cell rather than a one-character string.
    return c.isNull() ? QString() : QString(c);
}

QString numero(std::int32_t n)
{
    return base::InteroInTestoOVuoto(n);
}

}  // namespace

RecKeyDoc LeggiRecKey(QByteArrayView record)
{
    RecKeyDoc k;
    k.NumDoc = i32A(record, 0);
    k.NumFatt = i32A(record, 4);
    k.Stato = carattereA(record, 15);
    k.RecTestata = i32A(record, 16);
    k.RecDettaglio = i32A(record, 20);
    return k;
}

QString LeggiTestoStr(std::int32_t inizio, QByteArrayView strFile)
{
    QString testo;
    // Record 0, negative starts and the chain-end marker 99999999 all mean there is no overflow
    // text.
    if (inizio < 1 || inizio >= fineCatena)
        return testo;
    // Only whole 100-byte records count. Worked: 1050 bytes give 10 records, indices 0 to 9, so a
    // link to 10 or more stops the loop before slicing past the end.
    const qint64 record = strFile.size() / LunghezzaRecStr;
    qint64 r = inizio;
    // Each link appends up to 86 characters from offset 13 and moves to the index in its first
    // four bytes. The text ends at a link of 0 or less, at one outside the file, or after 255
    // links.
    for (int anelli = 0; r > 0 && r < record && anelli < maxAnelliStr; ++anelli) {
        const QByteArrayView pezzo = strFile.sliced(r * LunghezzaRecStr, LunghezzaRecStr);
        testo += stringaCorta(pezzo, 13, capacitaPezzoStr);
        r = i32A(pezzo, 0);
    }
    return testo;
}

FileRec_TestFatt2v LeggiRecTestata(QByteArrayView record, QByteArrayView strFile)
{
    FileRec_TestFatt2v t;
    t.REC.DGG = u16A(record, 28);
    t.REC.DMM = u16A(record, 30);
    t.REC.DAA = u16A(record, 32);
    t.REC.NumUtenteIns5 = u8A(record, 258);
    QString testo;
    // The 18 blocks are joined with no separator added here; the "~" separators come from the
    // stored text itself.
    for (int i = 0; i < blocchiTestata; ++i)
        testo +=
            stringaCorta(record, offsetTestiTestata + i * lunghezzaBlocco, lunghezzaBlocco - 1);
    const std::int32_t inizio = i32A(record, offsetInizioStrTestata);
    // The STR chain is appended only when a chain start is set and the joined blocks are also
    // longer than 4557 characters; a shorter text ignores the pointer.
    if (inizio > 0 && testo.size() > 4557)
        testo += LeggiTestoStr(inizio, strFile);
    // Each EstraiCampoTilde call takes the next field from testo, so the calls must stay in this
    // order: fields 1 and 2 are the names, 3 to 13 are discarded, and 14 is PartitaIva.
    t.REC.DestFattNom1 = base::EstraiCampoTilde(testo);
    t.REC.DestFattNom2 = base::EstraiCampoTilde(testo);
    for (int campo = 3; campo < 14; ++campo)
        (void)base::EstraiCampoTilde(testo);
    t.REC.PartitaIva = base::EstraiCampoTilde(testo);
    t.NumDoc = i32A(record, 5121);
    t.Stato2 = carattereA(record, 5125);
    return t;
}

FileRec_DettFatt2v LeggiRecDettaglio(QByteArrayView record, QByteArrayView strFile)
{
    FileRec_DettFatt2v d;
    d.NREC_SUCC = i32A(record, 0);
    d.NumDoc = i32A(record, 4);
    d.Stato3 = carattereA(record, 8);
    QString testo = stringaCorta(record, offsetTestoRiga, capacitaTestoRiga);
    std::int32_t inizio = i32A(record, offsetInizioStrRiga);
    // A length byte above 162 drops the chain start, so only the clipped inline characters are
    // used.
    if (u8A(record, offsetTestoRiga) > capacitaTestoRiga)
        inizio = 0;
    // The chain is followed only when the inline text exceeds 160 characters and a start is set.
    if (testo.size() > 160 && inizio > 0)
        testo += LeggiTestoStr(inizio, strFile);
    d.REC_F.CodArt = base::EstraiCampoTilde(testo);
    d.REC_F.DSCR = base::EstraiCampoTilde(testo);
    return d;
}

MisuraFileDoc MisuraFile(qint64 byte, int lunghezza)
{
    MisuraFileDoc m;
    m.byte = byte;
    m.lunghezza = lunghezza;
    // Worked: 15388 bytes of 5126-byte records give 3 records and a quotient of 15388 / 3 = 5129,
    // which differs from 5126.
    m.record = lunghezza > 0 ? byte / lunghezza : 0;
    // With no whole record the quotient stays 0 instead of dividing by zero.
    m.quoziente = m.record > 0 ? byte / m.record : 0;
    return m;
}

QString TestoMisuraFile(const MisuraFileDoc& m)
{
    if (m.record <= 0)
        return {};
    QString testo = u"Size file = "_s + QString::number(m.byte) + u"   N.rec = "_s +
                    QString::number(m.record) + u" >>>  Size File x Rec = "_s +
                    QString::number(m.quoziente) + u"  Size Rec = "_s +
                    QString::number(m.lunghezza);
    // Any trailing partial record makes the quotient differ from the length, which appends the
    // error marker.
    if (m.quoziente != m.lunghezza)
        testo += u" >>>>>>  E R R O R E <<<<<<"_s;
    return testo;
}

bool TestataVisibile(const FileRec_TestFatt2v& testata)
{
    // A header with status "A" is hidden for every user, before the access check runs.
    if (testata.Stato2 == u'A')
        return false;
    // The same rule as AccessoDocumento, applied to the record read rather than to the
    // store's current document.
    if (!ControlloAccessiAttivo() || !AccessiParzialiUtente().contains(u"DOC"_s))
        return true;
    // Under partial "DOC" access, only headers whose inserting user number equals the current
    // user's are shown.
    return testata.REC.NumUtenteIns5 == statoAccessi().NumeroUtenteCorrente;
}

RigaLogDoc IntestazioniLogDoc(TipoRecordDoc tipo)
{
    switch (tipo) {
        case TipoRecordDoc::Key:
            return {u"N."_s, u"N.Doc"_s, u"Rec-Test"_s, u"St"_s, u"Rec-Dett"_s, u"NumFatt"_s};
        case TipoRecordDoc::Testata:
            return {u"N."_s, u"N.Doc"_s, u"P.IVA"_s, u"St"_s, u"Nome"_s, u"Data"_s};
        case TipoRecordDoc::Dettaglio:
            break;
    }
    return {u"N."_s, u"N.Doc"_s, u"N.Succ"_s, u"St"_s, u"Codice"_s, u"Descrizione"_s};
}

std::array<double, 6> QuoteColonneLogDoc(TipoRecordDoc tipo)
{
    switch (tipo) {
        case TipoRecordDoc::Key:
            // Key widths add up to 0.80, leaving 0.20 for the last column; header widths leave
            // 0.12 and row widths leave 0.25.
            return {0.15, 0.20, 0.20, 0.05, 0.20, 0};
        case TipoRecordDoc::Testata:
            return {0.12, 0.12, 0.20, 0.05, 0.39, 0};
        case TipoRecordDoc::Dettaglio:
            break;
    }
    return {0.15, 0.15, 0.15, 0.05, 0.25, 0};
}

qint64 RecordDaLeggere(qint64 record, bool limita, int limite)
{
    // Worked: 100 records with limita and limite 20 give 20 + 9 = 29, and 109 without a limit. A
    // limit only applies when it is below the record count.
    qint64 r = std::min<qint64>(record, 99999999);
    if (limita && limite < r)
        r = limite;
    return r + 9;
}

namespace {

/// Appends the rows of the whole records of bytes, up to maxRighe rows in all.
void accodaRigheDoc(TipoRecordDoc tipo, QByteArrayView file, QByteArrayView strFile,
                    qint64 maxRighe, ElencoLogDoc& e)
{
    // The length is always one of the positive constants, so the division is defined; bytes short
    // of a whole record at the end are ignored.
    const int lunghezza = LunghezzaRecordDoc(tipo);
    const qint64 record = file.size() / lunghezza;
    // The cap is checked against the rows already in e, so across the block-by-block calls the
    // total, not each call's share, stays within maxRighe.
    for (qint64 i = 0; i < record && qint64(e.righe.size()) < maxRighe; ++i) {
        const QByteArrayView record = file.sliced(i * lunghezza, lunghezza);
        // The number is the count of rows already listed, so a hidden header neither adds a row
        // nor uses up a number.
        const QString n = numero(std::int32_t(e.righe.size()));
        switch (tipo) {
            case TipoRecordDoc::Key: {
                const RecKeyDoc k = LeggiRecKey(record);
                e.righe.push_back({n, numero(k.NumDoc), numero(k.RecTestata), testoStato(k.Stato),
                                   numero(k.RecDettaglio), numero(k.NumFatt)});
                break;
            }
            case TipoRecordDoc::Testata: {
                const FileRec_TestFatt2v t = LeggiRecTestata(record, strFile);
                if (!TestataVisibile(t))
                    break;
                const Rec_TestFatt2v& r = t.REC;
                // An impossible day, month or year leaves the date cell empty instead of
                // formatting it.
                const QString data = QDate::isValid(r.DAA, r.DMM, r.DGG)
                                         ? base::DataInTesto(r.DGG, r.DMM, r.DAA)
                                         : QString();
                // The name cell joins both names with a space even when one of them is empty.
                e.righe.push_back({n, numero(t.NumDoc), r.PartitaIva, testoStato(t.Stato2),
                                   r.DestFattNom1 + u' ' + r.DestFattNom2, data});
                break;
            }
            case TipoRecordDoc::Dettaglio: {
                const FileRec_DettFatt2v d = LeggiRecDettaglio(record, strFile);
                e.righe.push_back({n, numero(d.NumDoc), numero(d.NREC_SUCC), testoStato(d.Stato3),
                                   d.REC_F.CodArt, d.REC_F.DSCR});
                break;
            }
        }
    }
}

}  // namespace

ElencoLogDoc ElencaRecordDoc(TipoRecordDoc tipo, QByteArrayView file, QByteArrayView strFile,
                             bool limita, int limite)
{
    ElencoLogDoc e;
    // aperto is set unconditionally because the bytes are already in memory.
    e.aperto = true;
    e.misura = MisuraFile(file.size(), LunghezzaRecordDoc(tipo));
    accodaRigheDoc(tipo, file, strFile,
                   std::min(RecordDaLeggere(e.misura.record, limita, limite), MaxRigheLogDoc), e);
    return e;
}

ElencoLogDoc ElencaFileRecordDoc(TipoRecordDoc tipo, const QString& file, const QString& strFile,
                                 bool limita, int limite)
{
    QFile f(file);
    // An empty path, or one that cannot be opened, returns a default ElencoLogDoc with aperto
    // false and no size check.
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    ElencoLogDoc e;
    e.aperto = true;
    e.misura = MisuraFile(f.size(), LunghezzaRecordDoc(tipo));
    QByteArray str;
    // Key records hold no text, so the STR file is never opened for them.
    if (tipo != TipoRecordDoc::Key && !strFile.isEmpty()) {
        QFile s(strFile);
        // An overflow file past the bound is left out, as a missing one is.
        if (s.open(QIODevice::ReadOnly) && s.size() <= MaxStrLogDoc)
            str = s.readAll();
    }
    // The records are read a block at a time: headers may be skipped, so a listing may read
    // more records than it shows, never the whole file at once.
    const qint64 maxRighe =
        std::min(RecordDaLeggere(e.misura.record, limita, limite), MaxRigheLogDoc);
    // Worked: 4 MiB over 5126-byte headers gives 818 records per read, and over 50-byte keys
    // 83886; the max keeps at least one record per read.
    const qint64 perBlocco = std::max<qint64>(1, (qint64(4) << 20) / e.misura.lunghezza);
    for (qint64 letti = 0; letti < e.misura.record && qint64(e.righe.size()) < maxRighe;) {
        const qint64 n = std::min(perBlocco, e.misura.record - letti);
        const QByteArray blocco = f.read(n * e.misura.lunghezza);
        // A short read stops the listing, keeping the rows already appended.
        if (blocco.size() != n * e.misura.lunghezza)
            break;
        accodaRigheDoc(tipo, blocco, str, maxRighe, e);
        letti += n;
    }
    return e;
}

std::vector<RigaLogDoc> FiltraLogDoc(const std::vector<RigaLogDoc>& tutte, const QString& nDoc,
                                     const QString& testo1, const QString& testo2, bool mostraTutto)
{
    const QString d = base::MaiuscoloPulito(nDoc);
    const QString t1 = base::MaiuscoloPulito(testo1);
    const QString t2 = base::MaiuscoloPulito(testo2);
    if (mostraTutto || (d.isEmpty() && t1.isEmpty() && t2.isEmpty()))
        return tutte;
    std::vector<RigaLogDoc> scelte;
    for (const RigaLogDoc& riga : tutte) {
        // The "N.Doc" cell is compared exactly with the trimmed, upper-cased nDoc; the cell itself
        // is not upper-cased for this test.
        if (!d.isEmpty() && riga[1] != d)
            continue;
        // Both texts must occur in the same cell; a row holding each of them only in different
        // cells is dropped.
        const bool trovata = std::any_of(riga.begin(), riga.end(), [&](const QString& cella) {
            const QString c = cella.toUpper();
            return (t1.isEmpty() || c.contains(t1)) && (t2.isEmpty() || c.contains(t2));
        });
        if (trovata)
            scelte.push_back(riga);
    }
    return scelte;
}

}  // namespace shell
