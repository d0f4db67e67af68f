/*
 * Encodes and decodes the 361-byte warehouse movement records and appends batches of them to the
 * per-year ".q" and ".a" files. A stock change flows from RegistraVariazioneGiacenza through
 * RegistraMovimentoQta and AccodaMovMag into AccodaMovimentiMag. There the year's lock slot is
 * taken, a posting run cut short is undone, and appends cut short are settled. Only then does
 * PreparaAccodoMovMag number the movements from the file's current size and build their bytes,
 * which go out in one marked append. The one shared state is the TestoMovMagLungo flag, which each
 * prepared batch overwrites.
 */
#include "docstore/movimenti_magazzino.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "docstore/modifica_record.h"
#include "platform/append_file.h"
#include "platform/binary_record.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/write_plan.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// Byte offsets inside the record: 73 is 4 + 4×2 + 4×8 + 7×4 + 1, the 256-byte text slot ends at
// 329, 27 zeros reach 356, and the 4-byte single puts the status byte at 360.
constexpr int OffsetTesto = 73;
constexpr int OffsetIva = 356;
constexpr int OffsetStato = 360;

}  // namespace

// The slot is held only when BloccaSlotMultiUt returns 0; otherwise m_held stays false and callers
// must check held() before writing.
MovementYearLock::MovementYearLock(int anno) : m_slot(SlotMovMag(anno))
{
    m_held = base::BloccaSlotMultiUt(m_slot, false) == 0;
}

// Only a held slot is released, and any exception is swallowed, because a destructor that throws
// during unwinding ends the program.
MovementYearLock::~MovementYearLock()
{
    if (m_held) {
        try {
            (void)base::LiberaSlotMultiUt(m_slot, true, false);
        } catch (...) {
            // The slot table is reported where it is next used.
        }
    }
}

// The reset hook is registered on the first call; when it runs later it puts the state back to its
// defaults through this same accessor.
StatoMovMag& statoMovMag()
{
    static const platform::StateReset reset{[] { statoMovMag() = {}; }};
    static StatoMovMag s;
    return s;
}

bool TipoMovCarico(int tipo)
{
    return tipo >= 0 && tipo <= 2;
}

bool TipoMovVendita(int tipo)
{
    return tipo >= 3 && tipo <= 5;
}

// Type 7 is both an outflow here and a production type in TipoMovProduzione.
bool TipoMovScarico(int tipo)
{
    return TipoMovVendita(tipo) || tipo == 7 || tipo == 13;
}

bool TipoMovProduzione(int tipo)
{
    return tipo == 6 || tipo == 7;
}

// Example: TipoMovNota(4, true) gives 3; with notaCredito false, or any type but 1 and 4, the type
// comes back unchanged.
int TipoMovNota(int tipo, bool notaCredito)
{
    if (notaCredito && tipo == 1)
        return 0;
    if (notaCredito && tipo == 4)
        return 3;
    return tipo;
}

void AzzeraMovMag(REC_PNOT2v& r)
{
    r = REC_PNOT2v{};
}

// The first three fields are each limited (35, 160, 12) before joining, and the rest are joined as
// they are. Example: a joined text of 300 characters sets lungo and keeps the first 255, so the
// trailing fields such as PnZona are the ones lost.
QString TestoMovMag(const REC_PNOT2v& r, bool& lungo)
{
    const QString testo = base::CampoTildeLimitato(r.CodArt3, 35) +
                          base::CampoTildeLimitato(r.Descr3, 160) +
                          base::CampoTildeLimitato(r.UM, 12) + base::CampoTildeStd(r.nBolFat) +
                          base::CampoTildeStd(r.ForCli) + base::CampoTildeStd(r.PnCitta) +
                          base::CampoTildeStd(r.PnProv) + base::CampoTildeStd(r.PnCap) +
                          base::CampoTildeStd(r.PnZona);
    lungo = testo.size() > CapacitaTestoMovMag;
    return testo.left(CapacitaTestoMovMag);
}

QByteArray ScriviRecMovMag(const REC_PNOT2v& r, bool& lungo)
{
    // Fields go out little-endian in exactly the header's layout order; LeggiRecMovMag must read
    // them back in the same order.
    platform::LeWriter w;
    w.i32(r.NumPN);
    w.u16(r.TpMovPN);
    w.u16(r.PNG);
    w.u16(r.PNM);
    w.u16(r.PNA);
    w.f64(r.QTA);
    w.f64(r.PnImporto);
    w.f64(r.PnCosto);
    w.f64(r.PnSconto);
    for (const std::int32_t v : {r.PnCodProd1, r.PnCodProd2, r.PnCodProd3, r.PnCodProd0,
                                 r.PnCodCli1, r.PnCodCli2, r.PnCodCli3})
        w.i32(v);
    w.boolean(r.PnNuovoCli);
    w.textSlot(TestoMovMag(r, lungo), CapacitaTestoMovMag);
    // Fills bytes 329..355 so PnIva lands at 356.
    w.zeros(27);
    w.f32(r.PnIva);
    w.character(u'N');
    // Checked only in debug builds: any added or resized field breaks the fixed 361-byte record
    // that every offset computation relies on.
    Q_ASSERT(w.bytes().size() == LunghezzaRecMovMag);
    return w.take();
}

// r is cleared first, so a record rejected at the text slot leaves its later fields at their
// defaults. The status byte at 360 is not read back.
platform::Result LeggiRecMovMag(QByteArrayView record, REC_PNOT2v& r)
{
    if (record.size() != LunghezzaRecMovMag)
        return platform::Result::failure(u"Record di lunghezza errata"_s,
                                         u"byte "_s + QString::number(record.size()));
    platform::LeReader c(record);
    r = {};
    r.NumPN = c.i32();
    r.TpMovPN = c.u16();
    r.PNG = c.u16();
    r.PNM = c.u16();
    r.PNA = c.u16();
    r.QTA = c.f64();
    r.PnImporto = c.f64();
    r.PnCosto = c.f64();
    r.PnSconto = c.f64();
    r.PnCodProd1 = c.i32();
    r.PnCodProd2 = c.i32();
    r.PnCodProd3 = c.i32();
    r.PnCodProd0 = c.i32();
    r.PnCodCli1 = c.i32();
    r.PnCodCli2 = c.i32();
    r.PnCodCli3 = c.i32();
    r.PnNuovoCli = c.boolean();
    QString testo = c.textSlot(CapacitaTestoMovMag);
    if (c.failed())
        return platform::Result::failure(u"Testo del movimento errato"_s,
                                         u"byte "_s + QString::number(OffsetTesto));
    c.skip(27);
    r.PnIva = c.f32();
    Q_ASSERT(c.position() == OffsetStato);
    (void)OffsetIva;
    // Each call takes the next "~" field from testo, so this order must match the join order in
    // TestoMovMag.
    r.CodArt3 = base::EstraiCampoTilde(testo);
    r.Descr3 = base::EstraiCampoTilde(testo);
    r.UM = base::EstraiCampoTilde(testo);
    r.nBolFat = base::EstraiCampoTilde(testo);
    r.ForCli = base::EstraiCampoTilde(testo);
    r.PnCitta = base::EstraiCampoTilde(testo);
    r.PnProv = base::EstraiCampoTilde(testo);
    r.PnCap = base::EstraiCampoTilde(testo);
    r.PnZona = base::EstraiCampoTilde(testo);
    return platform::Result::success();
}

// Reads whole records only and stops at the first that fails, keeping those before it. Example:
// 800 bytes give records 0 and 1 (722 bytes) and then the error "record 2, byte 722" for the 78
// left over.
FileMovMag LeggiFileMovMag(QByteArrayView byte, const QString& nome)
{
    FileMovMag f;
    const qsizetype interi = byte.size() / LunghezzaRecMovMag;
    f.record.reserve(std::size_t(interi));
    for (qsizetype i = 0; i < interi; ++i) {
        REC_PNOT2v r;
        const platform::Result e =
            LeggiRecMovMag(byte.sliced(i * LunghezzaRecMovMag, LunghezzaRecMovMag), r);
        if (!e) {
            f.esito = platform::Result::failure(
                e.message, nome + u" record "_s + QString::number(i) + u", "_s + e.location);
            return f;
        }
        f.record.push_back(std::move(r));
    }
    if (byte.size() % LunghezzaRecMovMag != 0)
        f.esito = platform::Result::failure(
            u"Record incompleto"_s, nome + u" record "_s + QString::number(interi) + u", byte "_s +
                                        QString::number(interi * LunghezzaRecMovMag));
    return f;
}

// Example: anno 2024 with quantita gives "PnotaMag_24.q" in the warehouse folder, looked up
// through findExistingPath.
QString NomeFileMovMag(int anno, bool quantita)
{
    const QString nome =
        u"PnotaMag_"_s + base::DueCifreFinali(anno) + (quantita ? u".q"_s : u".a"_s);
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaMagazzino, nome));
}

// Example: 2024 % 20 = 4 gives slot 114; years twenty apart share a slot, and non-negative years
// give 110..129.
int SlotMovMag(int anno)
{
    return anno % 20 + 110;
}

platform::Result AccodaMovMag(REC_PNOT2v r, bool quantita)
{
    std::vector<REC_PNOT2v> v;
    v.push_back(std::move(r));
    return AccodaMovimentiMag(std::move(v), quantita);
}

// Only the first 4 bytes (NumPN) of each whole record are overwritten; a trailing partial record
// is left as it is. Example: primo 5 over three records writes 5, 6, 7.
void RinumeraMovMag(QByteArray& movimenti, std::int32_t primo)
{
    for (qsizetype at = 0; at + LunghezzaRecMovMag <= movimenti.size(); at += LunghezzaRecMovMag) {
        platform::LeWriter w;
        w.i32(primo++);
        std::copy_n(w.bytes().constData(), 4, movimenti.data() + at);
    }
}

QString NomeMarcaScaricoMag(int anno)
{
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaMagazzino,
                             u"PnotaMag_"_s + base::DueCifreFinali(anno) + u".RIP"_s));
}

// The year comes from the first movement only, so a batch must not mix years. The movements are
// renumbered in place, which lets a retry number them again from a newer size.
platform::Result PreparaAccodoMovMag(std::vector<REC_PNOT2v>& movimenti, bool quantita,
                                     AccodoMovMag& out, bool creazioneAccettata)
{
    out = {};
    if (movimenti.empty())
        return platform::Result::success();
    const int anno = movimenti.front().PNA;
    out.percorso = NomeFileMovMag(anno, quantita);
    // With the movements a write plan holds for the file ahead of these.
    const qint64 dimensione = platform::plannedSize(out.percorso);
    qint64 conta = 0;
    // A file left empty (made, and its first write cut short) starts like a new one.
    if (dimensione <= 0) {
        if (dimensione < 0 && !creazioneAccettata &&
            !base::ChiediCreaFile(2, out.percorso,
                                  u"Archivio Prima Nota anno '"_s + QString::number(anno), false)) {
            // Made meanwhile at another workstation: that is no No of this user.
            if (QFileInfo::exists(out.percorso))
                return platform::Result::failure(u"File non creato"_s, out.percorso);
            // A movement file the user does not want is none: the stock is updated without it.
            out.nonCreato = true;
            return platform::Result::success();
        }
        bool lungo = false;
        out.byte += ScriviRecMovMag(REC_PNOT2v{}, lungo);
        conta = 1;
    } else {
        // Records appended after a cut-short one would all be read out of place.
        if (dimensione % LunghezzaRecMovMag != 0)
            return platform::Result::failure(
                u"Archivio movimenti danneggiato"_s,
                out.percorso + u", byte "_s +
                    QString::number(dimensione - dimensione % LunghezzaRecMovMag));
        out.offset = dimensione;
        // Example: a 722-byte file gives offset 722 and conta 2, so the first new movement gets
        // NumPN 2. A new file writes record 0 and starts the movements at 1.
        conta = dimensione / LunghezzaRecMovMag;
    }
    out.byte.reserve(out.byte.size() + qsizetype(movimenti.size()) * LunghezzaRecMovMag);
    bool lungo = false;
    for (REC_PNOT2v& m : movimenti) {
        m.NumPN = std::int32_t(conta++);
        bool questo = false;
        out.byte += ScriviRecMovMag(m, questo);
        lungo = lungo || questo;
        if (questo)
            out.tagliati << m.CodArt3.trimmed();
    }
    // Reflects this batch only: true when any of its movements was cut.
    statoMovMag().TestoMovMagLungo = lungo;
    return platform::Result::success();
}

// Article codes are merged across appends without duplicates, and each file that had cuts is named
// once.
void SegnalaTestiMovMagTagliati(const std::vector<AccodoMovMag>& accodi)
{
    QStringList articoli;
    QStringList file;
    for (const AccodoMovMag& a : accodi) {
        if (a.tagliati.isEmpty())
            continue;
        file << a.percorso;
        for (const QString& codice : a.tagliati)
            if (!articoli.contains(codice))
                articoli << codice;
    }
    if (file.isEmpty())
        return;
    // A long run names its first articles only.
    constexpr qsizetype massimo = 10;
    QString elenco = articoli.mid(0, massimo).join(u", "_s);
    if (articoli.size() > massimo)
        elenco += u" ..."_s;
    base::MostraAvviso(u"Testo dei movimenti di magazzino troncato a "_s +
                       QString::number(CapacitaTestoMovMag) + u" caratteri (articoli: "_s + elenco +
                       u") in "_s + file.join(u", "_s));
}

namespace {

/// A movement file may be busy a moment at another workstation.
constexpr int TentativiAperturaMovMag = 6;

}  // namespace

// The order matters: the lock comes first, then the undo of a posting run, then settling ".acc"
// marks, and only then the new size is measured.
platform::Result AccodaMovimentiMag(std::vector<REC_PNOT2v> movimenti, bool quantita,
                                    AccodoMovMag* scritto)
{
    if (movimenti.empty())
        return platform::Result::success();
    const int anno = movimenti.front().PNA;
    const MovementYearLock slot(anno);
    if (!slot.held())
        return platform::Result::failure(u"Archivio in uso"_s, NomeFileMovMag(anno, quantita));
    // An append over a run cut short would be cut away when the run is undone.
    if (platform::Result r = RipristinaDaMarca(NomeMarcaScaricoMag(anno)); !r.ok)
        return r;
    if (platform::Result r = RecuperaAccodoMovMag(anno); !r.ok)
        return r;
    platform::Result r;
    bool creazioneAccettata = false;
    // Waits grow by 0.12 per try (0.12, 0.24, …) before tries 2 to 6.
    for (int tentativo = 1; tentativo <= TentativiAperturaMovMag; ++tentativo) {
        if (tentativo > 1)
            base::AttendiTraTentativi(0.12 * (tentativo - 1));
        // Numbered again each time: another workstation may have appended meanwhile.
        AccodoMovMag accodo;
        // A preparation failure, such as a damaged file size, is returned at once without
        // retrying.
        if (r = PreparaAccodoMovMag(movimenti, quantita, accodo, creazioneAccettata); !r.ok)
            return r;
        if (accodo.nonCreato) {
            if (scritto)
                *scritto = std::move(accodo);
            return r;
        }
        // A new file is asked about once.
        creazioneAccettata = creazioneAccettata || accodo.offset == 0;
        r = platform::appendWithMark(accodo.percorso, accodo.byte, accodo.percorso + u".acc"_s);
        if (r.ok) {
            // The bytes are dropped before the append is handed back; the caller gets only the
            // path, offset and cut articles.
            accodo.byte.clear();
            if (scritto)
                *scritto = std::move(accodo);
            else
                SegnalaTestiMovMagTagliati({accodo});
            return r;
        }
    }
    // The movements did not land: the diagnostic log says so under the close's tag.
    (void)base::ControllaIOScrittura(u"ChiudiPnot"_s, 31);
    return r;
}

// Settles the ".q" file, then the ".a" file, and stops at the first failure.
platform::Result RecuperaAccodoMovMag(int anno)
{
    for (const bool quantita : {true, false})
        if (platform::Result r = platform::settleAppend(NomeFileMovMag(anno, quantita) + u".acc"_s);
            !r.ok)
            return r;
    return platform::Result::success();
}

// Always writes to the ".q" file; the customer codes and texts not set here stay empty or 0.
platform::Result RegistraMovimentoQta(const MovimentoQta& m)
{
    if (m.quantita == 0)
        return platform::Result::success();
    REC_PNOT2v r;
    r.TpMovPN = std::uint16_t(m.tipo);
    r.PNG = std::uint16_t(m.giorno);
    r.PNM = std::uint16_t(m.mese);
    r.PNA = std::uint16_t(m.anno);
    r.PnCodProd1 = m.codProd1;
    r.PnCodProd2 = m.codProd2;
    r.PnCodProd3 = m.codProd3;
    r.PnCodProd0 = m.codProd0;
    r.CodArt3 = m.codice;
    r.ForCli = m.nome;
    r.nBolFat = m.numero;
    r.UM = m.unita;
    r.Descr3 = m.descrizione;
    r.QTA = m.quantita;
    r.PnImporto = m.vecchia;
    r.PnCosto = m.nuova;
    return AccodaMovMag(std::move(r), true);
}

platform::Result RegistraVariazioneGiacenza(int tipo, int giorno, int mese, int anno,
                                            const QString& testo, const QString& codice,
                                            const QString& descrizione, const QString& campo4,
                                            const QString& nuova, const QString& vecchia,
                                            const QString& quantitaTesto)
{
    const int picture = base::impostazioni().TipoArrQuantita;
    MovimentoQta m;
    m.tipo = tipo;
    m.giorno = giorno;
    m.mese = mese;
    m.anno = anno;
    m.codice = codice;
    m.nome = testo;
    m.unita = campo4;
    m.descrizione = descrizione;
    m.nuova = base::TestoInNumero(nuova, picture);
    m.vecchia = base::TestoInNumero(vecchia, picture);
    // Example: nuova "12" and vecchia "10" with an empty quantitaTesto give 2; equal values give 0
    // and nothing is written.
    m.quantita = quantitaTesto.trimmed().isEmpty() ? m.nuova - m.vecchia
                                                   : base::TestoInNumero(quantitaTesto, picture);
    return RegistraMovimentoQta(m);
}

}  // namespace docstore
