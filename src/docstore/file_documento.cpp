/*
 * Reads and writes the binary records of a document archive: KEY index records, TST headers and
 * DTT detail lines, each of fixed length, with their texts packed as "~" fields into fixed slots
 * and any overflow kept in a chain of STR records. Each writer and its full reader mirror each
 * other field for field, and the list reader skips fields by byte counts, so a change to one
 * layout must be made in all three. The list path scans the keys, reads only the headers they
 * point to and only the texts asked for, and gathers those texts into one buffer shared by every
 * header. Alongside this it builds the archive's file names and wraps whole-file reading, writing
 * and appending, the number files and the mirror copy.
 */
#include "docstore/file_documento.h"

#include "archive/archivio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/file_parametri.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/append_file.h"
#include "platform/binary_record.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <sys/mman.h>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

/// A large page of the system: the list's arrays are mapped on its boundaries.
constexpr std::size_t paginaGrande = std::size_t(2) << 20;
// The header text sits in 18 blocks from byte 275, each a length byte then 254 bytes of room, so
// the fields after the blocks start at 275 + 18 × 255 = 4865.
constexpr int blocchiTestata = 18;
constexpr int capacitaBlocco = 254;
constexpr int offsetTestiTestata = 275;
constexpr int offsetDopoTesti = offsetTestiTestata + blocchiTestata * (capacitaBlocco + 1);
/// The STR chain is read only for a text past this length.
constexpr int sogliaCatenaTestata = 4557;
// A detail line keeps 162 bytes of text in its record; its STR chain is followed only when that
// slot decodes to more than 160 characters.
constexpr int capacitaTestoRiga = 162;
constexpr int sogliaCatenaRiga = 160;
// The detail record through its text slot, RecInz3 and 75 reserved bytes, after the 9 bytes of
// NREC_SUCC, NumDoc and Stato3: 48 + 28 + 32 + 1 + 162 + 4 + 75 = 350.
constexpr int lunghezzaRigaCompatta = 350;

// The end mark of the header's optional fields, built from MarcaFineTestata at each call.
QString marca()
{
    return QString::fromUtf16(MarcaFineTestata);
}

// A failure whose location names the byte where the record went wrong.
platform::Result erroreRecord(const QString& cosa, qsizetype offset)
{
    return platform::Result::failure(cosa, u"byte "_s + QString::number(offset));
}

// A record of the wrong size fails with both sizes in the message and the shorter one as location:
// 100 bytes where 120 are wanted gives "record di 100 byte invece di 120" at byte 100.
platform::Result controllaLunghezza(QByteArrayView record, int lunghezza, const QString& cosa)
{
    if (record.size() == lunghezza)
        return platform::Result::success();
    return erroreRecord(cosa + u": record di "_s + QString::number(record.size()) +
                            u" byte invece di "_s + QString::number(lunghezza),
                        std::min<qsizetype>(record.size(), lunghezza));
}

double singolaInDoppia(float v)
{
    return double(v);
}

/// The "~" fields of a packed text, taken in turn as EstraiCampoTilde takes them (the next
/// field trimmed of codes below 33; the whole rest when no "~" is left), without copying
/// the rest at every field.
class CampiTilde {
public:
    explicit CampiTilde(const QString& testo) : m_resto(testo) {}

    // An empty field clears campo instead of assigning a new string.
    void prossimo(QString& campo)
    {
        const QStringView v = prossimo();
        if (v.isEmpty())
            campo.clear();
        else
            campo = v.toString();
    }
    /// The next field, trimmed, as a view of the text.
    QStringView prossimo()
    {
        // The field runs to the next "~", or takes the whole rest when none is left, which then
        // becomes empty. From "ab ~ c~" the first call gives "ab" and leaves " c~", the second
        // gives "c" and leaves nothing.
        const qsizetype p = m_resto.indexOf(u'~');
        QStringView v = p < 0 ? m_resto : m_resto.first(p);
        m_resto = p < 0 ? QStringView() : m_resto.sliced(p + 1);
        while (!v.isEmpty() && v.front().unicode() < 33)
            v = v.sliced(1);
        while (!v.isEmpty() && v.back().unicode() < 33)
            v.chop(1);
        return v;
    }
    // True as soon as nothing is left, which is already the case after a final "~": the empty
    // field that would follow it is not counted.
    bool finito() const { return m_resto.isEmpty(); }
    QString resto() const { return m_resto.toString(); }

private:
    QStringView m_resto;
};

/// The flag bytes before the dates of registration, alike in the whole header and a list's.
template <typename Testata>
void leggiFlagTestata(platform::LeReader& c, Testata& t, int TipoContributoDefault)
{
    t.NuovoCli = c.boolean();
    t.StampatoDoc3 = c.u8();
    t.TrasfIncass = c.boolean();
    t.ScaricatoMag = c.u8();
    t.NotaCreditoOk = c.boolean();
    // One byte packs two values as TpContributi_123 × 20 + TipoDocForn2, as ScriviRecTestata
    // writes it: 47 gives TipoDocForn2 7 and TpContributi_123 2; a zero quotient is taken as
    // TipoContributoDefault + 1.
    const int contributi = c.u8();
    t.TipoDocForn2 = std::uint8_t(contributi % 20);
    t.TpContributi_123 = std::uint8_t(contributi / 20);
    if (t.TpContributi_123 == 0)
        t.TpContributi_123 = std::uint8_t(TipoContributoDefault + 1);
    t.NumUtenteIns5 = c.u8();
}

/// The e-invoice, totals-lock and work-cycle bytes, alike in the whole header and a list's.
template <typename Testata>
void leggiStatoTestata(platform::LeReader& c, Testata& t)
{
    // The byte is 100 for a simplified invoice, plus 30 per step of Tp_0no_1PA_2B2B, plus
    // TpIvaPerCassa below 30: 135 gives simplified, w 35, Tp_0no_1PA_2B2B 1 and TpIvaPerCassa 5.
    // Any w from 60 up reads as 2.
    const int fe = c.u8();
    t.FE_SemplificataOk = fe >= 100;
    const int w = fe >= 100 ? fe - 100 : fe;
    t.Tp_0no_1PA_2B2B = std::uint8_t(w >= 60 ? 2 : w >= 30 ? 1 : 0);
    t.TpIvaPerCassa = std::uint8_t(w % 30);
    t.TpBloccaTot = c.u8();
    // Bits 0, 1 and 2 of this byte are FatturaPaOk, SplitPaymentOk and BloccaScadOk, as
    // ScriviRecTestata combines them.
    const int bit = c.u8();
    t.FatturaPaOk = (bit & 1) != 0;
    t.SplitPaymentOk = (bit & 2) != 0;
    t.BloccaScadOk = (bit & 4) != 0;
    t.TipoLavDoc = c.u16();
    t.NumFaseDoc = c.u16();
    t.FaseDocFineOk = c.boolean();
}

}  // namespace

// Purchase types (DocAcquisto) take the suppliers' archive, the others the clients'; 0 when that
// archive is not loaded.
int NumArchivioDoc(int tipo)
{
    const archive::StatoArchivi& a = archive::statoArchivi();
    const archive::RecArchivio* arc =
        DocAcquisto(tipo) ? a.ArchFornitori.get() : a.ArchClienti.get();
    return arc ? arc->NUMARCH : 0;
}

ArchivioDoc ArchivioDocumenti(int tipo, int anno, int serie)
{
    ArchivioDoc a;
    a.tipo = tipo;
    a.anno = anno;
    a.serie = serie;
    a.archivio = NumArchivioDoc(tipo);
    a.cartella = base::cartelle().CartellaParametri;
    return a;
}

ArchivioDoc ArchivioCorrente()
{
    const StatoDocumenti& s = stato();
    return ArchivioDocumenti(s.TipoDocCorrente, s.AnnoDocCorrente, SerieDoc(s.TipoDocCorrente));
}

// The name is the type's prefix, the year's last two digits, the series letter, the archive number
// and the extension; a copy replaces the extension's third character with "_", so "KEY" becomes
// "KE_", while an extension shorter than three stays as it is.
QString NomeFileArchivioDoc(const ArchivioDoc& a, const QString& tipo, bool copia)
{
    QString estensione = tipo;
    if (copia && estensione.size() >= 3)
        estensione[2] = u'_';
    return base::UnisciPercorso(a.cartella, PrefissoTipoDoc(a.tipo) + base::DueCifreFinali(a.anno) +
                                                LetteraSerie(a.serie) +
                                                QString::number(a.archivio) + u'.' + estensione);
}

QString NomeFileArchivioDoc(const QString& tipo, bool copia)
{
    return NomeFileArchivioDoc(ArchivioCorrente(), tipo, copia);
}

// The subfolder is n modulo 10 kept non-negative: n = -3 gives ((-3 % 10) + 10) % 10 = 7, so d7; n
// itself is written in 7 fixed digits.
QString NomeFileImmagineDoc(const ArchivioDoc& a, int n)
{
    return base::UnisciPercorso(base::cartelle().CartellaArchivi,
                                u"Dati/d"_s + QString::number(((n % 10) + 10) % 10) + u"/Frm_"_s +
                                    SiglaTipoDoc(a.tipo) + u'_' + base::DueCifreFinali(a.anno) +
                                    LetteraSerie(a.serie) + QString::number(a.archivio) + u'_' +
                                    base::InteroInCifreFisse(n, 7) + u".jpg"_s);
}

// Fields in the order LeggiRecKey reads them: Stato lands at byte 15 and the text slot's length at
// byte 28, the two bytes ChiaveInElenco looks at.
QByteArray ScriviRecKey(const RecKeyDoc& k)
{
    platform::LeWriter w;
    w.i32(k.NumDoc);
    w.i32(k.NUM_FATT);
    w.i32(k.DataDoc);
    w.u8(k.StampatoDoc3);
    w.u8(k.TrasfIncass);
    w.u8(k.ScaricatoMag);
    w.character(k.Stato);
    w.i32(k.RecTestata);
    w.i32(k.RecDettaglio);
    w.i32(k.NOMECLIFATT);
    w.textSlot(k.Testo, 21);
    Q_ASSERT(w.bytes().size() == LunghezzaRecKey);
    return w.take();
}

platform::Result LeggiRecKey(QByteArrayView record, RecKeyDoc& k)
{
    // After this size check the fixed-width reads cannot run short, so a reader failure is
    // reported as a wrong text length in the 21-character slot.
    if (platform::Result r = controllaLunghezza(record, LunghezzaRecKey, u"KEY"_s); !r)
        return r;
    platform::LeReader c(record);
    k.NumDoc = c.i32();
    k.NUM_FATT = c.i32();
    k.DataDoc = c.i32();
    k.StampatoDoc3 = c.u8();
    k.TrasfIncass = c.u8();
    k.ScaricatoMag = c.u8();
    k.Stato = c.character();
    k.RecTestata = c.i32();
    k.RecDettaglio = c.i32();
    k.NOMECLIFATT = c.i32();
    k.Testo = c.textSlot(21);
    if (c.failed())
        return erroreRecord(u"KEY: lunghezza del testo errata"_s, c.failOffset());
    return platform::Result::success();
}

// The 17 fixed fields, then each question with its answer, then three fields that may be absent,
// then an empty field, the end mark and sFattutaPa as raw text, not "~"-packed; LeggiRecTestata
// walks the same order back.
QString TestoTestata(const Rec_TestFatt2v& t)
{
    QString s;
    s.reserve(512);
    for (const QString* campo :
         {&t.DestFattNom1, &t.DestFattNom2, &t.DestMercNom, &t.DestFattInd, &t.DestFattCit,
          &t.DestMercInd, &t.DestMercCit, &t.TipoIncasso, &t.Prov, &t.Cap, &t.Zona, &t.NomeDoc,
          &t.ALFN_FATT2, &t.PartitaIva, &t.CodiceFisc, &t.sRegPnotaDoc2, &t.sScadDoc})
        s += base::CampoTildeStd(*campo);
    for (std::size_t n = 0; n < t.DOMANDE3.size(); ++n) {
        s += base::CampoTildeStd(t.DOMANDE3[n]);
        s += base::CampoTildeStd(t.RISPOSTE3[n]);
    }
    // A value equal to the end mark would end the fields early when read back: it goes in
    // empty.
    const QString fineCampo = marca() + u'~';
    for (const QString* campo : {&t.nf_Xml, &t.sDati_SdI, &t.sVuotiDoc}) {
        const QString c = base::CampoTildeStd(*campo);
        s += c == fineCampo ? u"~"_s : c;
    }
    s += u'~';
    s += fineCampo;
    s += t.sFattutaPa;
    return s;
}

// The text is encoded in Windows-1252 and the part past LunghezzaTestiTestata bytes goes to the
// STR chain through SalvaByteStr before the record is built, because the chain start RecInz3 it
// returns is written into the record. LungStrDoc takes the encoded size; marcaSvuotata tells the
// caller that one of the three optional fields was written empty.
TestataScritta ScriviRecTestata(FileRec_TestFatt2v& f, QByteArray& str, std::int32_t posizione)
{
    Rec_TestFatt2v& t = f.REC;
    TestataScritta scritta;
    const QString fineCampo = marca() + u'~';
    for (const QString* campo : {&t.nf_Xml, &t.sDati_SdI, &t.sVuotiDoc})
        scritta.marcaSvuotata |= base::CampoTildeStd(*campo) == fineCampo;

    const QByteArray testo = platform::encodeCp1252(TestoTestata(t));
    t.LungStrDoc = std::int32_t(testo.size());
    const QByteArrayView blocchi =
        QByteArrayView(testo).first(std::min<qsizetype>(testo.size(), LunghezzaTestiTestata));
    const QByteArrayView oltre = QByteArrayView(testo).sliced(blocchi.size());
    t.RecInz3 = SalvaByteStr(str, t.RecInz3, posizione, 0, oltre);

    platform::LeWriter w;
    w.i32(t.NumDoc);
    w.i32(t.NUM_FATT);
    // These five are stored in 16 bits each, as both readers take them.
    for (std::int32_t v : {t.CodCli1, t.CodCli2, t.CodCli3, t.SCONTO2PERC, t.SCONTO3PERC})
        w.u16(std::uint16_t(v));
    w.i32(t.NOMECLIFATT);
    w.i32(t.COPASC9);
    w.u16(std::uint16_t(t.Listino));
    for (std::uint16_t v : {t.DGG, t.DMM, t.DAA, t.IncG, t.IncM, t.IncA})
        w.u16(v);
    for (double v :
         {t.ImpIncasso, t.SPEBOLLI, t.SPEVARIE, t.TrasportoDoc, t.TOT_NON_SOGG, t.TotaleRitAcc,
          t.TOT_IMPONIBILE, t.TOT_IMPOSTA, t.TOT_SCONTOF, t.TOT_FATTURA, t.TotaleMerce,
          t.TotaleContrb, t.TotalePeso, double(t.TotTrasportoDoc), t.TotaleAcconti})
        w.f64(v);
    // The discounts are kept in double but stored as single, so reading back gives the single's
    // nearest value, not the exact double.
    w.f32(float(t.ScontoPerc1));
    w.f32(float(t.ScontoForf3));
    for (float v : {t.IVAVARIE, t.IVATRASP, t.PercRitAcc, t.PercContrb3, t.IvaContrb3})
        w.f32(v);
    for (double v : t.TOTALI_IMP)
        w.f64(v);
    for (double v : t.ALQ_IVA)
        w.f64(v);
    w.boolean(t.NuovoCli);
    w.u8(t.StampatoDoc3);
    w.boolean(t.TrasfIncass);
    w.u8(t.ScaricatoMag);
    w.boolean(t.NotaCreditoOk);
    w.u8(std::uint8_t(t.TpContributi_123 * 20 + t.TipoDocForn2));
    w.u8(t.NumUtenteIns5);
    w.u8(t.RgG);
    w.u8(t.RgM);
    w.u8(t.CpG);
    w.u8(t.CpM);
    w.u16(t.RgA);
    w.u16(t.CpA);
    w.u8(std::uint8_t(t.Tp_0no_1PA_2B2B * 30 + t.TpIvaPerCassa + (t.FE_SemplificataOk ? 100 : 0)));
    w.u8(t.TpBloccaTot);
    w.u8(std::uint8_t((t.FatturaPaOk ? 1 : 0) | (t.SplitPaymentOk ? 2 : 0) |
                      (t.BloccaScadOk ? 4 : 0)));
    w.u16(t.TipoLavDoc);
    w.u16(t.NumFaseDoc);
    w.boolean(t.FaseDocFineOk);
    Q_ASSERT(w.bytes().size() == offsetTestiTestata);
    // Each block holds up to 254 bytes after its length byte and is padded with zeros: 600 bytes
    // of text fill blocks of 254, 254 and 92, and the other 15 blocks are written with length 0.
    for (int i = 0; i < blocchiTestata; ++i) {
        const qsizetype inizio = qsizetype(i) * capacitaBlocco;
        const QByteArrayView blocco =
            inizio < blocchi.size()
                ? blocchi.sliced(inizio,
                                 std::min<qsizetype>(capacitaBlocco, blocchi.size() - inizio))
                : QByteArrayView();
        w.u8(std::uint8_t(blocco.size()));
        w.raw(blocco);
        w.zeros(capacitaBlocco - blocco.size());
    }
    for (float v : {t.PercEsenzCONAI, t.TotLordoCONAI, t.PercImpRit})
        w.f32(v);
    w.u8(t.StatoFE);
    w.i32(t.RecInz3);
    // 206 reserved bytes, skipped by both readers.
    w.zeros(206);
    w.f64(t.TotaleOmaggio);
    w.f32(float(t.ScontoPercAgg));
    for (float v : t.ArrotVentIva)
        w.f32(v);
    w.f32(t.ArrotTotDoc);
    w.u8(t.NumUtenteMod5);
    // The compact header ends here; the file record adds its own NumDoc and Stato2.
    Q_ASSERT(w.bytes().size() == LunghezzaTestataCompatta);
    w.i32(f.NumDoc);
    w.character(f.Stato2);
    scritta.record = w.take();
    return scritta;
}

// Views the STR bytes in memory as records of LunghezzaRecStr for the reader below.
platform::Result LeggiRecTestata(QByteArrayView record, QByteArrayView str,
                                 int TipoContributoDefault, FileRec_TestFatt2v& f,
                                 EsitoCatena& catena)
{
    RecordInMemoria pezzi(str, LunghezzaRecStr);
    return LeggiRecTestata(record, pezzi, TipoContributoDefault, f, catena);
}

platform::Result LeggiRecTestata(QByteArrayView record, LettoreRecord& str,
                                 int TipoContributoDefault, FileRec_TestFatt2v& f,
                                 EsitoCatena& catena)
{
    // catena is reset first, so an early return or a header without a chain carries no result from
    // an earlier call.
    catena = {};
    if (platform::Result r = controllaLunghezza(record, LunghezzaRecTestata, u"TST"_s); !r)
        return r;
    Rec_TestFatt2v& t = f.REC;
    platform::LeReader c(record);
    t.NumDoc = c.i32();
    t.NUM_FATT = c.i32();
    for (std::int32_t* v : {&t.CodCli1, &t.CodCli2, &t.CodCli3, &t.SCONTO2PERC, &t.SCONTO3PERC})
        *v = c.u16();
    t.NOMECLIFATT = c.i32();
    t.COPASC9 = c.i32();
    t.Listino = c.u16();
    for (std::uint16_t* v : {&t.DGG, &t.DMM, &t.DAA, &t.IncG, &t.IncM, &t.IncA})
        *v = c.u16();
    for (double* v : {&t.ImpIncasso, &t.SPEBOLLI, &t.SPEVARIE, &t.TrasportoDoc, &t.TOT_NON_SOGG,
                      &t.TotaleRitAcc, &t.TOT_IMPONIBILE, &t.TOT_IMPOSTA, &t.TOT_SCONTOF,
                      &t.TOT_FATTURA, &t.TotaleMerce, &t.TotaleContrb, &t.TotalePeso})
        *v = c.f64();
    // TotTrasportoDoc is stored as a double but kept as a float.
    t.TotTrasportoDoc = float(c.f64());
    t.TotaleAcconti = c.f64();
    t.ScontoPerc1 = singolaInDoppia(c.f32());
    t.ScontoForf3 = singolaInDoppia(c.f32());
    for (float* v : {&t.IVAVARIE, &t.IVATRASP, &t.PercRitAcc, &t.PercContrb3, &t.IvaContrb3})
        *v = c.f32();
    for (double& v : t.TOTALI_IMP)
        v = c.f64();
    for (double& v : t.ALQ_IVA)
        v = c.f64();
    leggiFlagTestata(c, t, TipoContributoDefault);
    t.RgG = c.u8();
    t.RgM = c.u8();
    t.CpG = c.u8();
    t.CpM = c.u8();
    t.RgA = c.u16();
    t.CpA = c.u16();
    leggiStatoTestata(c, t);
    // The blocks are joined on the stack: a scan over every header allocates only its texts.
    std::array<char, blocchiTestata * capacitaBlocco> testo;
    qsizetype lunghezzaTesto = 0;
    for (int i = 0; i < blocchiTestata; ++i) {
        const qsizetype offset = c.position();
        // A length past 254 is no block ScriviRecTestata writes; the error points at that block's
        // length byte.
        const int lunghezza = c.u8();
        if (lunghezza > capacitaBlocco)
            return erroreRecord(
                u"TST: lunghezza del blocco di testo "_s + QString::number(i + 1) + u" errata"_s,
                offset);
        std::memcpy(testo.data() + lunghezzaTesto, record.data() + c.position(),
                    std::size_t(lunghezza));
        lunghezzaTesto += lunghezza;
        // The reader moves past the full 254 bytes whatever the length, since every block has
        // fixed room.
        c.skip(capacitaBlocco);
    }
    t.PercEsenzCONAI = c.f32();
    t.TotLordoCONAI = c.f32();
    t.PercImpRit = c.f32();
    t.StatoFE = c.u8();
    t.RecInz3 = c.i32();
    c.skip(206);
    t.TotaleOmaggio = c.f64();
    t.ScontoPercAgg = singolaInDoppia(c.f32());
    // The negated test also catches NaN, which fails both comparisons; such values become 0.
    if (!(t.ScontoPercAgg >= -1000 && t.ScontoPercAgg <= 1000))
        t.ScontoPercAgg = 0;
    for (float& v : t.ArrotVentIva)
        v = c.f32();
    t.ArrotTotDoc = c.f32();
    t.NumUtenteMod5 = c.u8();
    f.NumDoc = c.i32();
    f.Stato2 = c.character();
    Q_ASSERT(!c.failed() && c.position() == LunghezzaRecTestata);

    QString lista = platform::decodeCp1252(QByteArrayView(testo.data(), lunghezzaTesto));
    // One character per byte in Windows-1252, so this is the slot's byte count; the chain is
    // followed only past 4557 characters and when RecInz3 names a start, and its outcome goes to
    // catena without failing the read.
    if (t.RecInz3 > 0 && lista.size() > sogliaCatenaTestata) {
        LetturaStr oltre = LeggiTestoStr(str, t.RecInz3, t.NumDoc, 0);
        lista += oltre.testo;
        catena = oltre.esito;
    }
    // LungStrDoc counts the characters read, chain included.
    t.LungStrDoc = std::int32_t(lista.size());
    CampiTilde campi(lista);
    for (QString* campo :
         {&t.DestFattNom1, &t.DestFattNom2, &t.DestMercNom, &t.DestFattInd, &t.DestFattCit,
          &t.DestMercInd, &t.DestMercCit, &t.TipoIncasso, &t.Prov, &t.Cap, &t.Zona, &t.NomeDoc,
          &t.ALFN_FATT2, &t.PartitaIva, &t.CodiceFisc, &t.sRegPnotaDoc2, &t.sScadDoc})
        campi.prossimo(*campo);
    for (std::size_t n = 0; n < t.DOMANDE3.size(); ++n) {
        campi.prossimo(t.DOMANDE3[n]);
        campi.prossimo(t.RISPOSTE3[n]);
    }
    static const QString fine = marca();
    bool marcaTrovata = false;
    bool finito = false;
    // Reading stops at the field that equals the end mark or after which nothing is left; that
    // field and any later of the three are left empty.
    for (QString* campo : {&t.nf_Xml, &t.sDati_SdI, &t.sVuotiDoc}) {
        if (finito) {
            campo->clear();
            continue;
        }
        campi.prossimo(*campo);
        marcaTrovata = *campo == fine;
        if (marcaTrovata || campi.finito()) {
            campo->clear();
            finito = true;
        }
    }
    QString saltato;
    // Fields before the mark are passed over, the empty one TestoTestata writes among them; what
    // follows the mark is taken whole and untrimmed as sFattutaPa, which is empty when the mark is
    // never found.
    while (!marcaTrovata && !campi.finito()) {
        campi.prossimo(saltato);
        marcaTrovata = saltato == fine;
    }
    t.sFattutaPa = campi.resto();
    return platform::Result::success();
}

namespace {

/// Index of the last text asked for, -1 for none.
int ultimoTesto(TestiElenco testi)
{
    // With texts 1 and 3 asked the mask is 0b1010: countl_zero gives 28, so 31 − 28 = 3.
    const std::uint32_t m = std::uint32_t(testi) & std::uint32_t(TestiElenco::Tutti);
    return m == 0 ? -1 : 31 - std::countl_zero(m);
}

}  // namespace

void* prendiMemoriaElenco(std::size_t byte)
{
    // Below 256 KiB the ordinary allocator serves; rendiMemoriaElenco must get the same byte count
    // to take the same branch.
    constexpr std::size_t soglia = std::size_t(256) << 10;
    if (byte < soglia)
        return ::operator new(byte);
    // Rounded up to whole 2 MiB pages, with one more page mapped so an aligned start always fits.
    // For 3 MiB, 4 MiB are kept and 6 MiB mapped; a mapping starting 1 MiB past a boundary loses 1
    // MiB before the start and 1 MiB after the end.
    const std::size_t dimensione = (byte + paginaGrande - 1) & ~(paginaGrande - 1);
    void* p = mmap(nullptr, dimensione + paginaGrande, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A failed mapping is reported as a failed new would be.
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // On a boundary of a large page, so the system can back it with large pages.
    const auto base = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t inizio = (base + paginaGrande - 1) & ~(paginaGrande - 1);
    if (inizio > base)
        munmap(p, inizio - base);
    if (const std::uintptr_t dopo = base + dimensione + paginaGrande - (inizio + dimensione))
        munmap(reinterpret_cast<void*>(inizio + dimensione), dopo);
    // Each refused where the system lacks it: then the pages come one by one.
    (void)madvise(reinterpret_cast<void*>(inizio), dimensione, MADV_HUGEPAGE);
    (void)madvise(reinterpret_cast<void*>(inizio), dimensione, MADV_POPULATE_WRITE);
    return reinterpret_cast<void*>(inizio);
}

void rendiMemoriaElenco(void* p, std::size_t byte) noexcept
{
    if (!p)
        return;
    // Same 256 KiB threshold and rounding as prendiMemoriaElenco, so the unmapped span is the
    // aligned region it returned; a null pointer is ignored.
    if (byte < (std::size_t(256) << 10)) {
        ::operator delete(p);
        return;
    }
    munmap(p, (byte + paginaGrande - 1) & ~(paginaGrande - 1));
}

// Exactly one bit must be given; its index k picks the span limiti[k]..limiti[k+1] of the shared
// buffer, read as UTF-16 units. A zero span or no buffer gives an empty text.
QString TestataElenco::testo(TestiElenco t) const
{
    const std::uint32_t m = std::uint32_t(t) & std::uint32_t(TestiElenco::Tutti);
    Q_ASSERT(std::has_single_bit(m));
    const std::size_t k = std::size_t(std::countr_zero(m));
    const qsizetype n = limiti[k + 1] - limiti[k];
    if (n <= 0 || !testiUniti)
        return {};
    return QString(reinterpret_cast<const QChar*>(testiUniti->data() + limiti[k]), n);
}

namespace {

/// LeggiRecTestataElenco appending the texts asked for to testi, where the header's
/// limits point; t.testiUniti is left alone.
platform::Result leggiTestataElenco(QByteArrayView record, LettoreRecord& str,
                                    int TipoContributoDefault, TestiElenco testi, TestataElenco& t,
                                    EsitoCatena& catena, TestiUnitiElenco& uniti)
{
    catena = {};
    if (platform::Result r = controllaLunghezza(record, LunghezzaRecTestata, u"TST"_s); !r)
        return r;
    platform::LeReader c(record);
    t.NumDoc = c.i32();
    t.NUM_FATT = c.i32();
    for (std::int32_t* v : {&t.CodCli1, &t.CodCli2, &t.CodCli3})
        *v = c.u16();
    // Only the fields a list needs are read; the others are skipped by the byte counts of the
    // layout ScriviRecTestata writes, here SCONTO2PERC and SCONTO3PERC, then COPASC9.
    c.skip(4);
    t.NOMECLIFATT = c.i32();
    c.skip(4);
    t.Listino = c.u16();
    for (std::uint16_t* v : {&t.DGG, &t.DMM, &t.DAA, &t.IncG, &t.IncM, &t.IncA})
        *v = c.u16();
    t.ImpIncasso = c.f64();
    // SPEBOLLI, SPEVARIE and TrasportoDoc, three doubles.
    c.skip(24);
    for (double* v : {&t.TOT_NON_SOGG, &t.TotaleRitAcc, &t.TOT_IMPONIBILE, &t.TOT_IMPOSTA,
                      &t.TOT_SCONTOF, &t.TOT_FATTURA, &t.TotaleMerce, &t.TotaleContrb})
        *v = c.f64();
    // TotalePeso and TotTrasportoDoc.
    c.skip(16);
    t.TotaleAcconti = c.f64();
    // The seven singles from ScontoPerc1 to IvaContrb3, then TOTALI_IMP and ALQ_IVA.
    c.skip(28 + 64);
    leggiFlagTestata(c, t, TipoContributoDefault);
    // RgG, RgM, CpG and CpM, then the years RgA and CpA.
    c.skip(8);
    leggiStatoTestata(c, t);
    // The record's size is checked: the blocks are taken in place.
    std::array<char, blocchiTestata * capacitaBlocco> testo;
    qsizetype lunghezzaTesto = 0;
    for (int i = 0; i < blocchiTestata; ++i) {
        const qsizetype offset = offsetTestiTestata + qsizetype(i) * (capacitaBlocco + 1);
        // The record's size was checked above, so each length byte is read at its fixed offset
        // without moving the reader.
        const int lunghezza = std::uint8_t(record[offset]);
        if (lunghezza > capacitaBlocco)
            return erroreRecord(
                u"TST: lunghezza del blocco di testo "_s + QString::number(i + 1) + u" errata"_s,
                offset);
        std::memcpy(testo.data() + lunghezzaTesto, record.data() + offset + 1,
                    std::size_t(lunghezza));
        lunghezzaTesto += lunghezza;
    }
    // Past the blocks and the 12 bytes of PercEsenzCONAI, TotLordoCONAI and PercImpRit.
    c.skip(offsetDopoTesti - offsetTestiTestata + 12);
    t.StatoFE = c.u8();
    t.RecInz3 = c.i32();
    // The 206 reserved bytes, TotaleOmaggio, ScontoPercAgg, ArrotVentIva and ArrotTotDoc.
    c.skip(206 + 8 + 4 + 16 + 4);
    t.NumUtenteMod5 = c.u8();
    t.NumDocFile = c.i32();
    t.Stato2 = c.character();
    Q_ASSERT(!c.failed() && c.position() == LunghezzaRecTestata);

    const int ultimo = ultimoTesto(testi);
    // Each limit is set as its text is passed; the ones past the last text asked for are
    // the end.
    const auto limite = [&](int k) { t.limiti[std::size_t(k)] = std::int32_t(uniti.size()); };
    const auto chiudi = [&] {
        for (int k = ultimo + 1; k <= NumeroTestiElenco; ++k)
            limite(k);
    };
    if (t.RecInz3 > 0 && lunghezzaTesto > sogliaCatenaTestata) {
        // Rare: the text runs on into the STR file; it is walked as the full reader walks it.
        QString lista = platform::decodeCp1252(QByteArrayView(testo.data(), lunghezzaTesto));
        LetturaStr oltre = LeggiTestoStr(str, t.RecInz3, t.NumDoc, 0);
        lista += oltre.testo;
        catena = oltre.esito;
        t.LungStrDoc = std::int32_t(lista.size());
        CampiTilde campi(lista);
        for (int k = 0; k <= ultimo; ++k) {
            limite(k);
            const QStringView campo = campi.prossimo();
            if (contiene(testi, TestiElenco(1u << k)))
                uniti.insert(uniti.end(), campo.utf16(), campo.utf16() + campo.size());
        }
        chiudi();
        return platform::Result::success();
    }
    // LungStrDoc is the byte count here, equal to the characters in Windows-1252.
    t.LungStrDoc = std::int32_t(lunghezzaTesto);
    // The fields as CampiTilde takes them, on the bytes: codes below 33 are the same in
    // Windows-1252 and only the fields asked for become text.
    const char* p = testo.data();
    const char* const fine = p + lunghezzaTesto;
    for (int k = 0; k <= ultimo; ++k) {
        limite(k);
        // The same split as CampiTilde: up to the next "~", or the rest when none is left.
        const char* tilde = static_cast<const char*>(std::memchr(p, '~', std::size_t(fine - p)));
        const char* a = p;
        const char* b = tilde ? tilde : fine;
        p = tilde ? tilde + 1 : fine;
        if (!contiene(testi, TestiElenco(1u << k)))
            continue;
        while (a < b && std::uint8_t(*a) < 33)
            ++a;
        while (b > a && std::uint8_t(b[-1]) < 33)
            --b;
        // ASCII is the same in Latin-1: taken byte for byte, without a text of its own.
        if (std::all_of(a, b, [](char ch) { return std::uint8_t(ch) < 0x80; })) {
            // Each byte becomes one unit of the buffer.
            uniti.insert(uniti.end(), reinterpret_cast<const std::uint8_t*>(a),
                         reinterpret_cast<const std::uint8_t*>(b));
        } else {
            const QString campo = platform::decodeCp1252(QByteArrayView(a, b - a));
            uniti.insert(uniti.end(), campo.utf16(), campo.utf16() + campo.size());
        }
    }
    chiudi();
    return platform::Result::success();
}

}  // namespace

// The texts are shared with the header only when the read succeeded; on failure t.testiUniti is
// left as it was.
platform::Result LeggiRecTestataElenco(QByteArrayView record, QByteArrayView str,
                                       int TipoContributoDefault, TestiElenco testi,
                                       TestataElenco& t, EsitoCatena& catena)
{
    TestiUnitiElenco uniti;
    RecordInMemoria pezzi(str, LunghezzaRecStr);
    const platform::Result r =
        leggiTestataElenco(record, pezzi, TipoContributoDefault, testi, t, catena, uniti);
    if (r)
        t.testiUniti = std::make_shared<const TestiUnitiElenco>(std::move(uniti));
    return r;
}

// CodArt, DSCR and UM3 with the limits 35, 160 and 12 passed to CampoTildeLimitato, then the extra
// columns up to the last nonempty one: columns "", "x", "", "" give ultima 2, so two are written
// and the trailing empty ones dropped.
QString TestoRiga(const Rec_DettFatt2v& r)
{
    QString s = base::CampoTildeLimitato(r.CodArt, 35) + base::CampoTildeLimitato(r.DSCR, 160) +
                base::CampoTildeLimitato(r.UM3, 12);
    int ultima = 0;
    for (int i = 0; i < int(r.ColAgg2.size()); ++i) {
        if (!r.ColAgg2[std::size_t(i)].isEmpty())
            ultima = i + 1;
    }
    for (int i = 0; i < ultima; ++i)
        s += base::CampoTildeLimitato(r.ColAgg2[std::size_t(i)], 160);
    return s;
}

QByteArray ScriviRecDettaglio(FileRec_DettFatt2v& d, QByteArray& str, std::int32_t posizione,
                              std::int32_t riga)
{
    Rec_DettFatt2v& r = d.REC_F;
    QByteArray testo = platform::encodeCp1252(TestoRiga(r));
    // Only a text too long for the slot loses its trailing "~", whose empty fields read back the
    // same: 170 bytes ending in "~~~" become 167, with 162 in the slot and 5 sent to the STR
    // chain.
    if (testo.size() > capacitaTestoRiga) {
        while (testo.endsWith('~'))
            testo.chop(1);
    }
    const QByteArrayView qui =
        QByteArrayView(testo).first(std::min<qsizetype>(testo.size(), capacitaTestoRiga));
    // SalvaByteStr also gets the line number, and the chain start it returns is written into the
    // record below.
    r.RecInz3 =
        SalvaByteStr(str, r.RecInz3, posizione, riga, QByteArrayView(testo).sliced(qui.size()));

    platform::LeWriter w;
    w.i32(d.NREC_SUCC);
    w.i32(d.NumDoc);
    w.character(d.Stato3);
    for (double v : {r.QTA1, r.Ncolli, r.PRZ, r.CstUlt, r.IVA3, r.SC1})
        w.f64(v);
    for (std::int32_t v :
         {r.SC2, r.SC_3, r.CodProd1, r.CodProd2, r.CodProd3, r.CodProd0, r.nRecDbase})
        w.i32(v);
    for (double v : {r.Numero, r.Larghezza, r.Altezza3, r.Profondita})
        w.f64(v);
    w.u8(std::uint8_t(qui.size()));
    w.raw(qui);
    w.zeros(capacitaTestoRiga - qui.size());
    w.i32(r.RecInz3);
    w.zeros(75);
    // 9 + 350 bytes up to here, then 21 zero bytes complete the record.
    Q_ASSERT(w.bytes().size() == 9 + lunghezzaRigaCompatta);
    w.zeros(21);
    return w.take();
}

platform::Result LeggiRecDettaglio(QByteArrayView record, QByteArrayView str, double ivaDefault,
                                   std::int32_t doc, std::int32_t riga, FileRec_DettFatt2v& d,
                                   EsitoCatena& catena)
{
    RecordInMemoria pezzi(str, LunghezzaRecStr);
    return LeggiRecDettaglio(record, pezzi, ivaDefault, doc, riga, d, catena);
}

platform::Result LeggiRecDettaglio(QByteArrayView record, LettoreRecord& str, double ivaDefault,
                                   std::int32_t doc, std::int32_t riga, FileRec_DettFatt2v& d,
                                   EsitoCatena& catena)
{
    catena = {};
    if (platform::Result e = controllaLunghezza(record, LunghezzaRecDettaglio, u"DTT"_s); !e)
        return e;
    Rec_DettFatt2v& r = d.REC_F;
    // The record starts from AzzeraRecDettaglio with ivaDefault, so any field not read below keeps
    // that value.
    r = AzzeraRecDettaglio(ivaDefault);
    platform::LeReader c(record);
    d.NREC_SUCC = c.i32();
    d.NumDoc = c.i32();
    d.Stato3 = c.character();
    for (double* v : {&r.QTA1, &r.Ncolli, &r.PRZ, &r.CstUlt, &r.IVA3, &r.SC1})
        *v = c.f64();
    for (std::int32_t* v :
         {&r.SC2, &r.SC_3, &r.CodProd1, &r.CodProd2, &r.CodProd3, &r.CodProd0, &r.nRecDbase})
        *v = c.i32();
    for (double* v : {&r.Numero, &r.Larghezza, &r.Altezza3, &r.Profondita})
        *v = c.f64();
    // The length byte and the whole 162-byte slot are read whatever the length, so the reader
    // stays aligned for RecInz3.
    const int lunghezza = c.u8();
    const QByteArray byte = c.raw(capacitaTestoRiga);
    r.RecInz3 = c.i32();
    Q_ASSERT(!c.failed());
    // A length past the slot is no text the store wrote: its chain is not followed.
    if (lunghezza > capacitaTestoRiga)
        r.RecInz3 = 0;
    QString lista = platform::decodeCp1252(byte.first(std::min(lunghezza, capacitaTestoRiga)));
    if (lista.size() > sogliaCatenaRiga && r.RecInz3 > 0) {
        // The chain is read for the caller's doc and riga; a negative riga takes the record's own
        // NumDoc with line -1.
        LetturaStr oltre = riga < 0 ? LeggiTestoStr(str, r.RecInz3, d.NumDoc, -1)
                                    : LeggiTestoStr(str, r.RecInz3, doc, riga);
        lista += oltre.testo;
        catena = oltre.esito;
    }
    CampiTilde campi(lista);
    campi.prossimo(r.CodArt);
    campi.prossimo(r.DSCR);
    campi.prossimo(r.UM3);
    for (QString& colonna : r.ColAgg2)
        campi.prossimo(colonna);
    return platform::Result::success();
}

platform::Result ControllaFileRecord(QByteArrayView file, int lunghezza, const QString& nome,
                                     qsizetype& record)
{
    qint64 n = 0;
    const platform::Result r = ControllaDimensioneRecord(file.size(), lunghezza, nome, n);
    record = qsizetype(n);
    return r;
}

// The count is the whole records; a remainder fails with the partial one located: 1000 bytes of
// 380-byte records give 2 records and "record 2 incompleto" at byte 760.
platform::Result ControllaDimensioneRecord(qint64 dimensione, int lunghezza, const QString& nome,
                                           qint64& record)
{
    record = dimensione / lunghezza;
    if (dimensione % lunghezza == 0)
        return platform::Result::success();
    return platform::Result::failure(
        u"File ["_s + nome + u"] troncato: record "_s + QString::number(record) + u" incompleto"_s,
        nome + u", record "_s + QString::number(record) + u", byte "_s +
            QString::number(record * lunghezza));
}

// Complete records are read even when the file is truncated, with esito already failed; a record
// that fails to read stops the loop, its failure located by record index.
FileKey LeggiFileKey(QByteArrayView file, const QString& nome)
{
    FileKey k;
    qsizetype n = 0;
    k.esito = ControllaFileRecord(file, LunghezzaRecKey, nome, n);
    k.record.reserve(std::size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        RecKeyDoc r;
        const platform::Result e =
            LeggiRecKey(file.sliced(i * LunghezzaRecKey, LunghezzaRecKey), r);
        if (!e) {
            k.esito = platform::Result::failure(
                e.message, nome + u", record "_s + QString::number(i) + u", "_s + e.location);
            break;
        }
        k.record.push_back(std::move(r));
    }
    return k;
}

QByteArray ScriviFileKey(const std::vector<RecKeyDoc>& record)
{
    QByteArray b;
    b.reserve(qsizetype(record.size()) * LunghezzaRecKey);
    for (const RecKeyDoc& k : record)
        b += ScriviRecKey(k);
    return b;
}

bool ChiaveInElenco(QByteArrayView record)
{
    // A record of another size is listed unless empty, so its read failure reaches the list.
    if (record.size() != LunghezzaRecKey)
        return !record.isEmpty();
    // An empty key is skipped unless its text slot fails to read: then it is listed with
    // its failure, as reading the document gives it.
    if (record[15] == 'A' && std::uint8_t(record[28]) <= 21)
        return false;
    // An all-zero record is a free position and is not listed.
    static constexpr char zeri[LunghezzaRecKey] = {};
    return std::memcmp(record.data(), zeri, LunghezzaRecKey) != 0;
}

// Gives the index of the last key ChiaveInElenco lists, 0 when none; the scan starts at position
// 1, so position 0 is never counted.
qint64 UltimaChiaveConDati(LettoreRecord& key)
{
    // The end of the last data region, found region by region: holes cost no reading.
    qint64 fine = 0;
    for (qint64 i = key.prossimoConDati(1); i < key.conta();) {
        const QByteArrayView r = key.record(i);
        if (!r.isEmpty() && ChiaveInElenco(r))
            fine = i;
        i = key.prossimoConDati(i + 1);
    }
    return fine;
}

// Both files are size-checked, KEY first; a truncation failure stands only when the list itself
// ended in success.
ElencoTestate LeggiTestateElenco(QByteArrayView key, QByteArrayView tst, QByteArrayView str,
                                 int TipoContributoDefault, TestiElenco testi)
{
    qsizetype chiavi = 0;
    qsizetype testate = 0;
    platform::Result esito = ControllaFileRecord(key, LunghezzaRecKey, u"KEY"_s, chiavi);
    const platform::Result r = ControllaFileRecord(tst, LunghezzaRecTestata, u"TST"_s, testate);
    if (esito.ok)
        esito = r;
    RecordInMemoria k(key, LunghezzaRecKey);
    RecordInMemoria t(tst, LunghezzaRecTestata);
    RecordInMemoria s(str, LunghezzaRecStr);
    ElencoTestate e = LeggiTestateElenco(k, t, s, TipoContributoDefault, testi);
    if (e.esito.ok)
        e.esito = esito;
    return e;
}

ElencoTestate LeggiTestateElenco(LettoreRecord& key, LettoreRecord& tst, LettoreRecord& str,
                                 int TipoContributoDefault, TestiElenco testi)
{
    ElencoTestate e;
    const qint64 chiavi = key.conta();
    const qint64 testate = tst.conta();
    // The positions listed are counted first: the file's size says nothing of them (a sparse
    // file of a gigabyte holds none), and the list is reserved once, at its size.
    qint64 daElencare = 0;
    qint64 fine = chiavi;
    for (qint64 pos = key.prossimoConDati(1); pos < chiavi; pos = key.prossimoConDati(pos + 1)) {
        if (!ChiaveInElenco(key.record(pos)))
            continue;
        // Past MaxVociElenco keys the scan stops: fine marks the first key left out and the list
        // carries a failure naming its position.
        if (daElencare == MaxVociElenco) {
            fine = pos;
            e.esito = platform::Result::failure(
                u"Archivio documenti troppo grande: sono elencati solo i primi "_s +
                    QString::number(MaxVociElenco) + u" documenti"_s,
                u"KEY, record "_s + QString::number(pos));
            break;
        }
        ++daElencare;
    }
    e.voci.reserve(std::size_t(daElencare));
    // The texts of every header in one buffer, shared by the headers once it is complete:
    // a list of thousands makes no small allocation per text, each in fresh memory.
    TestiUnitiElenco uniti;
    // Room for about 8 units per text asked for, for each entry.
    if (testi != TestiElenco::Nessuno)
        uniti.reserve(std::size_t(daElencare * std::popcount(std::uint32_t(testi)) * 8));
    // Each key is read into one position copied into the list: a new key would allocate its
    // default text first.
    VoceElencoDoc nuova;
    // k is a view of nuova.key, read afresh at each position.
    const RecKeyDoc& k = nuova.key;
    QString testoPrecedente;
    for (qint64 pos = key.prossimoConDati(1); pos < fine; pos = key.prossimoConDati(pos + 1)) {
        const QByteArrayView record = key.record(pos);
        if (!ChiaveInElenco(record))
            continue;
        nuova.posizione = std::int32_t(pos);
        const platform::Result letta = LeggiRecKey(record, nuova.key);
        if (!letta) {
            // A key that fails to read is still listed, with a zeroed key and its failure located
            // in the KEY file.
            VoceElencoDoc& v = e.voci.emplace_back(nuova);
            v.key = AzzeraRecKey();
            v.esito = platform::Result::failure(
                letta.message, u"KEY, record "_s + QString::number(pos) + u", "_s + letta.location);
            continue;
        }
        // Keys with Stato 'A' are not listed.
        if (k.Stato == u'A')
            continue;
        // Keys often hold the same text (blank, mostly): one copy is shared, the new one goes
        // back to the allocator at once.
        if (nuova.key.Testo == testoPrecedente)
            nuova.key.Testo = testoPrecedente;
        else
            testoPrecedente = nuova.key.Testo;
        VoceElencoDoc& v = e.voci.emplace_back(nuova);
        const std::int32_t rt = k.RecTestata;
        // The header is read only when the key points inside the TST file.
        if (rt != NessunRecord && rt >= 0 && rt < testate) {
            EsitoCatena catena;
            const std::size_t prima = uniti.size();
            const platform::Result t = leggiTestataElenco(
                tst.record(rt), str, TipoContributoDefault, testi, v.testata, catena, uniti);
            if (t) {
                v.testataLetta = true;
                v.catenaDanneggiata = !catena.ok();
            } else {
                v.esito = platform::Result::failure(
                    t.message, u"TST, record "_s + QString::number(rt) + u", "_s + t.location);
                v.testata = {};
                // A failed header drops the texts it appended, so the next header's limits start
                // where this one's did; its entry keeps the failure and an empty header.
                uniti.resize(prima);
            }
        }
    }
    // The buffer is shared only after every header is read; the limits are offsets into it, so its
    // growth before then moves nothing they rely on. Headers that failed get no buffer.
    if (!uniti.empty()) {
        const auto condivisi = std::make_shared<const TestiUnitiElenco>(std::move(uniti));
        for (VoceElencoDoc& v : e.voci)
            if (v.testataLetta)
                v.testata.testiUniti = condivisi;
    }
    return e;
}

platform::Result FileArchivioLetto::apri(const QString& percorso, int lunghezza)
{
    // m_file's open takes the record length; when it fails the file is reported as not found.
    if (!m_file.open(percorso, lunghezza))
        return platform::Result::failure(
            u"File ["_s + base::NomeFileDaPercorso(percorso) + u"] non trovato"_s, percorso);
    return platform::Result::success();
}

platform::Result FileRecordDoc::apri(const QString& percorso, int lunghezza)
{
    // Any file already open is closed first; m_conta stays 0 when the open fails, so record() then
    // gives nothing.
    m_lunghezza = lunghezza;
    m_conta = 0;
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(platform::findExistingPath(percorso));
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return platform::Result::failure(
            u"File ["_s + base::NomeFileDaPercorso(percorso) + u"] non trovato"_s, percorso);
    // Whole records only: a trailing partial record is not counted.
    m_conta = m_file.size() / lunghezza;
    m_buffer.resize(lunghezza);
    return platform::Result::success();
}

// Every call reads into the one buffer, so a view returned earlier is overwritten by the next
// call; a position out of range or a short read gives an empty view.
QByteArrayView FileRecordDoc::record(qint64 i)
{
    if (i < 0 || i >= m_conta || !m_file.seek(i * m_lunghezza) ||
        m_file.read(m_buffer.data(), m_lunghezza) != m_lunghezza)
        return {};
    return m_buffer;
}

platform::Result LeggiFileArchivio(const QString& percorso, QByteArray& byte)
{
    byte.clear();
    QFile f(platform::findExistingPath(percorso));
    if (!f.open(QIODevice::ReadOnly))
        return platform::Result::failure(
            u"File ["_s + base::NomeFileDaPercorso(percorso) + u"] non trovato"_s, percorso);
    byte = f.readAll();
    // A read shorter than the file's size fails, with byte keeping what was read.
    if (byte.size() != f.size())
        return platform::Result::failure(
            u"Errore di lettura del file ["_s + base::NomeFileDaPercorso(percorso) + u']',
            percorso);
    return platform::Result::success();
}

platform::Result ScriviFileArchivio(const QString& percorso, const QByteArray& byte)
{
    return platform::writeWholeFile(percorso, byte);
}

platform::Result AccodaRecordArchivio(const QString& percorso, QByteArrayView record)
{
    return platform::appendBytes(percorso, record, platform::AppendSync::Yes);
}

// Only the first line counts, trimmed: " 42\r\n7" gives 42; anything that is not a number gives 0.
int LeggiNumeroFile(QByteArrayView file)
{
    qsizetype fine = 0;
    while (fine < file.size() && file[fine] != '\r' && file[fine] != '\n')
        ++fine;
    bool ok = false;
    const int n = file.first(fine).toByteArray().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QByteArray ScriviNumeroFile(int n)
{
    // The number and "\r\n", the line LeggiNumeroFile reads back.
    return QByteArray::number(n) + "\r\n";
}

int LeggiNumDtt(const QString& percorso)
{
    QFile f(platform::findExistingPath(percorso));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Only the first 64 bytes are read; a missing file gives 0.
    return LeggiNumeroFile(f.read(64));
}

platform::Result ScriviNumDtt(const QString& percorso, int n)
{
    return platform::writeWholeFile(percorso, ScriviNumeroFile(n));
}

// Copies TST, DTT, DAT and KEY to their "_" names (TS_, DT_, DA_, KE_), skipping those that do not
// exist; an existing KEY mirror means the copy is already made, and the first failed copy stops
// the rest.
platform::Result CreaCopiaSpecchio(const ArchivioDoc& a)
{
    if (QFile::exists(platform::findExistingPath(NomeFileArchivioDoc(a, u"KEY"_s, true))))
        return platform::Result::success();
    // The KEY mirror goes last: its presence says the others are there.
    for (const QString& tipo : {u"TST"_s, u"DTT"_s, u"DAT"_s, u"KEY"_s}) {
        const QString origine = platform::findExistingPath(NomeFileArchivioDoc(a, tipo, false));
        if (!QFile::exists(origine))
            continue;
        const platform::Result r =
            platform::copyWholeFile(origine, NomeFileArchivioDoc(a, tipo, true));
        if (!r)
            return r;
    }
    return platform::Result::success();
}

}  // namespace docstore
