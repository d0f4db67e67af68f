/*
 * Reads and writes print-layout parameter files, one value per line, in three formats told apart
 * by the first line: two current ones sharing a counted, flag-driven layout, and an older fixed
 * "win" one read line by line. Tables of RigaParametri rows bind each line to a LayoutPdp field,
 * and base::LeggiRighe and base::ScriviRighe walk them in order. Reading and writing must visit
 * the same tables in the same order, or every later line lands in the wrong field. After a read,
 * LeggiLayout fixes up VAT descriptions, sets a warning flag from the extra-data names and updates
 * one constant text. Public entry points pick the file, show messages and map the result to a
 * LetturaLayout value.
 */
#include "docprint/file_layout.h"

#include "base/file_parametri.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using L = LayoutPdp;
using I = RecParDoc2;

// One-based slot numbers in ParDettaglio, so index 30 is the annotation slot and index 1 the
// description slot.
constexpr int kSlotAnnotazioni = 31;
constexpr int kSlotDescrizione = 2;

// Adapter with the void* signature that the row hook takes; it runs the annotation-step correction
// on the layout just after its row is read.
void correggiPasso(void* o)
{
    CorreggiPassoAnnotazioni(base::oggetto<LayoutPdp>(o));
}

// Returns the row by value with the hook attached, so a table entry can be built inline.
base::RigaParametri dopoLettura(base::RigaParametri r, void (*riparazione)(void*))
{
    r.dopoDi = riparazione;
    return r;
}

// Settings 1-51.
const base::RigaParametri kImpostazioni1[] = {
    testo(membro<&L::TitoloModulo>()),
    riga(Intero, membro<&L::AltezzaFoglio>()),
    riga(Intero, membro<&L::LarghezzaFoglio>()),
    riga(Intero, membro<&L::YInizioDettaglio>()),
    riga(Intero, membro<&L::YFineDettaglio>()),
    riga(Reale, membro<&L::PassoRighe>()),
    riga(Intero, membro<&L::SpazioIniziale>()),
    riga(Intero, membro<&L::SpazioSinistro>()),
    riga(Bool, membro<&L::PiedeManualeOk>()),
    riga(Intero, membro<&L::XPiede>(), 1),  // 10
    riga(Intero, membro<&L::YPiede>(), 279),
    testo(membro<&L::CampoAggDettaglio>()),
    riga(Bool, membro<&L::StampaDoppiaVertOk>()),
    riga(Bool, membro<&L::StretchDrawOk>()),
    riga(Bool, membro<&L::StampaDoppiaOrizOk>()),
    riga(Bool, membro<&L::StampaSerieOk>()),
    riga(Bool, membro<&L::ImportiIvaCompresaOk>()),
    riga(Bool, membro<&L::FotoOk>()),
    riga(Intero, membro<&L::FotoX1>()),
    riga(Intero, membro<&L::FotoX2>()),  // 20
    riga(Intero, membro<&L::FotoSpazioSopra>()),
    riga(Intero, membro<&L::FotoAltezza>()),
    riga(Bool, membro<&L::CodiceSenzaLottoOk>()),
    riga(Bool, membro<&L::RigaSepOk>()),
    riga(Reale, membro<&L::RigaSepX1>()),
    riga(Reale, membro<&L::RigaSepX2>()),
    riga(Reale, membro<&L::RigaSepSpazio>()),
    riga(Intero, membro<&L::RigaSepColore>()),
    riga(Intero, membro<&L::VariazioneCarStampa>()),
    riga(Intero, membro<&L::TipoCategorie>()),  // 30
    riga(Bool, membro<&L::StampaAnnoOk>()),
    riga(Bool, membro<&L::StampaPrefissoNumOk>()),
    riga(Intero, membro<&L::CifreMinNumDoc>()),
    riga(Bool, membro<&L::CodBarRigaOk>()),
    riga(Bool, membro<&L::CodBarRigaCifreOk>()),
    riga(Reale, membro<&L::CodBarRigaX>()),
    riga(Reale, membro<&L::CodBarRigaSopra>()),
    riga(Reale, membro<&L::CodBarRigaAltezza>()),
    riga(Reale, membro<&L::CodBarRigaModulo>()),
    riga(Intero, membro<&L::RiduzioneModuloPerc>()),  // 40
    riga(BoolNeg, membro<&L::RiduciCaratteriOk>(), 1),
    riga(Reale, membro<&L::ModuloCodBarDefault>()),
    riga(Intero, membro<&L::LungMaxCodBar>()),
    dopoLettura(riga(Reale, membro<&L::PassoAnnotazioni>(), 3), correggiPasso),
    riga(Bool, membro<&L::PassoAnnotazioniOk>()),
    riga(Bool, membro<&L::DettaglioColonneOk>()),
    riga(Intero, membro<&L::NumColonne>()),
    riga(Reale, membro<&L::LarghezzaColonna>()),
    riga(BoolNeg, membro<&L::SoloIvaEsenteOk>(), 1),
    riga(BoolNeg, membro<&L::DividiDescrizioniOk>(), 1),  // 50
    riga(Bool, membro<&L::EliminaPiedeOk>()),
};

// Settings 52-64.
const base::RigaParametri kImpostazioni52[] = {
    riga(Bool, membro<&L::RigaSepImportiOk>()),   riga(Intero, membro<&L::RigaCostSplitPayment>()),
    riga(Bool, membro<&L::RigaSepDopoOk>()),      riga(Bool, membro<&L::FotoPassoDiversoOk>()),
    riga(Reale, membro<&L::FotoPasso>(), 16),     riga(Bool, membro<&L::PaginaFinaleOk>()),
    riga(Intero, membro<&L::ColoreRigheScure>()), riga(Reale, membro<&L::RigheScureX1>()),
    riga(Reale, membro<&L::RigheScureX2>()),  // 60
    riga(Bool, membro<&L::RigheChiareScureOk>()), riga(Bool, membro<&L::RigaSepVuoteOk>()),
    riga(Intero, membro<&L::VariazioneCarPdf>()), riga(Intero, membro<&L::DatoAggCambio>()),
};

// Settings 65-67.
const base::RigaParametri kImpostazioni65[] = {
    riga(Intero, membro<&L::FonteImmagine3>()),
    testo(membro<&L::RigheDaStampare>()),
    testo(membro<&L::ScrittaSconto100>()),
};

// Settings 68-72.
const base::RigaParametri kImpostazioni68[] = {
    riga(Bool, membro<&L::PercorsoCompletoOk>()), riga(Intero, membro<&L::Orientamento>()),
    riga(Intero, membro<&L::FonteImmagine4>()),   riga(Bool, membro<&L::UsaFoto2Ok>()),
    riga(Bool, membro<&L::SdoppiaBarraOk>()),
};

// The three parts of an item, each written when its flag bit is set.
const base::RigaParametri kPosizione1[] = {
    riga(Reale, membro<&I::Lung1>()),     riga(Testo, membro<&I::Cart1>()),
    riga(Intero, membro<&I::Styl1t>()),   riga(Intero, membro<&I::Alln1>()),
    riga(Intero, membro<&I::Size1>()),    riga(Intero, membro<&I::Colr1>()),
    riga(Reale, membro<&I::x1>()),        riga(Reale, membro<&I::y1>()),
    riga(Bool, membro<&I::DisParamOk>()),
};
// Second part of an item, the barcode and its prefix and suffix; written only under the
// kBitPrefissoCodBar bit.
const base::RigaParametri kPrefissoCodBar[] = {
    riga(Testo, membro<&I::Prefisso>()),   riga(Testo, membro<&I::Suffisso>()),
    riga(Reale, membro<&I::xCodBar>()),    riga(Reale, membro<&I::yCodBar>()),
    riga(Reale, membro<&I::hCodBar>()),    riga(Reale, membro<&I::sCodBar>()),
    riga(Bool, membro<&I::DisCodBarOk>()),
};
// Third part, the second text position; it has no DisParamOk line, unlike the first part.
const base::RigaParametri kPosizione2[] = {
    riga(Reale, membro<&I::Lung2>()),   riga(Testo, membro<&I::Cart2>()),
    riga(Intero, membro<&I::Styl2t>()), riga(Intero, membro<&I::Alln2>()),
    riga(Intero, membro<&I::Size2>()),  riga(Intero, membro<&I::Colr2>()),
    riga(Reale, membro<&I::x2>()),      riga(Reale, membro<&I::y2>()),
};

// The flag line of an item is the sum of these bits, so 1 to 7 covers every mix: 5 means parts one
// and three follow, 2 only the barcode part.
constexpr int kBitPosizione1 = 1;
constexpr int kBitPrefissoCodBar = 2;
constexpr int kBitPosizione2 = 4;

// A drawing after its flag line; its note follows.
const base::RigaParametri kDisegno[] = {
    riga(Intero, membro<&RecDisegnoPdp::TipoDis>()),
    riga(Intero, membro<&RecDisegnoPdp::ColLinea>()),
    riga(Intero, membro<&RecDisegnoPdp::Spessore>(), 1),
    riga(Reale, membro<&RecDisegnoPdp::X1>()),
    riga(Reale, membro<&RecDisegnoPdp::X2>()),
    riga(Reale, membro<&RecDisegnoPdp::Y1>()),
    riga(Reale, membro<&RecDisegnoPdp::Y2>()),
    riga(Intero, membro<&RecDisegnoPdp::ColSfondo>()),
};

const base::RigaParametri kImmagine[] = {
    riga(Bool, membro<&ImmaginePdp::Inserire>()),   testo(membro<&ImmaginePdp::NomeFile>()),
    riga(Intero, membro<&ImmaginePdp::X1>()),       riga(Intero, membro<&ImmaginePdp::X2>()),
    riga(Intero, membro<&ImmaginePdp::Y1>()),       riga(Intero, membro<&ImmaginePdp::Y2>()),
    riga(Bool, membro<&ImmaginePdp::CentraX>(), 1), riga(Bool, membro<&ImmaginePdp::CentraY>(), 1),
};

const base::RigaParametri kCodice[] = {
    riga(Bool, membro<&CodicePdp::Inserire>()), riga(Reale, membro<&CodicePdp::X>()),
    riga(Reale, membro<&CodicePdp::Y>()),       riga(Reale, membro<&CodicePdp::L>()),
    riga(Reale, membro<&CodicePdp::H>()),       riga(Intero, membro<&CodicePdp::TipoCodice>()),
    testo(membro<&CodicePdp::Testo>()),
};

// Derives the flag from content: with Lung1 = 10, empty prefix and suffix, hCodBar = 0 and Lung2 =
// 0 the result is 1, so only the first part is written.
int flagItem(const RecParDoc2& it)
{
    int flag = 0;
    if (it.Lung1 > 0)
        flag |= kBitPosizione1;
    if (!it.Prefisso.isEmpty() || !it.Suffisso.isEmpty() || it.hCodBar > 0)
        flag |= kBitPrefissoCodBar;
    if (it.Lung2 > 0)
        flag |= kBitPosizione2;
    return flag;
}

// A drawing slot is kept when either its type or its line width is positive.
bool conDisegno(const RecDisegnoPdp& d)
{
    return d.TipoDis > 0 || d.Spessore > 0;
}

// ---- Reading -------------------------------------------------------------------------------

bool finito(const base::LettoreParametri& f)
{
    // True once the reader's position reaches the line count; the loops below use it to stop at
    // the end of a short file.
    return f.posizione() >= f.righe().size();
}

/// A count line. Entries past the table are read and dropped so the rest of the file stays
/// in step; such a count marks the read.
int leggiConteggio(base::LettoreParametri& f, std::size_t slot, bool& errati)
{
    // A count above the table size marks the read but is still returned, so the extra entries are
    // consumed rather than left in the stream.
    const int n = f.LeggiIntero();
    if (n > int(slot))
        errati = true;
    // Negative counts become 0, so no entries are read for them.
    return std::max(n, 0);
}

/// An item; the flag it was read with.
int leggiItem(base::LettoreParametri& f, RecParDoc2& it)
{
    // The flag comes first; values outside 1 to 7 are returned as they are with no part lines
    // read.
    const int flag = f.LeggiIntero();
    if (flag < 1 || flag > 7)
        return flag;
    // Parts are read in bit order, the same order scriviItem writes them.
    if (flag & kBitPosizione1)
        base::LeggiRighe(f, kPosizione1, it);
    if (flag & kBitPrefissoCodBar)
        base::LeggiRighe(f, kPrefissoCodBar, it);
    if (flag & kBitPosizione2)
        base::LeggiRighe(f, kPosizione2, it);
    return flag;
}

template <std::size_t N>
void leggiItems(base::LettoreParametri& f, std::array<RecParDoc2, N>& tabella, bool& errati,
                std::array<QString, N>* testi = nullptr)
{
    // Each entry is a flag line plus its parts and, when a text table is given and the flag is
    // positive, one text line.
    const int n = leggiConteggio(f, N, errati);
    for (int i = 0; i < n && !finito(f); ++i) {
        RecParDoc2 scarto;
        // Entries beyond the table go into a local throwaway record so their lines are still
        // consumed.
        RecParDoc2& it = std::size_t(i) < N ? tabella[std::size_t(i)] : scarto;
        // The text line exists only for a positive flag, matching scriviItems, which writes a text
        // only for flagged slots.
        if (leggiItem(f, it) > 0 && testi) {
            QString testo = f.LeggiTesto();
            if (std::size_t(i) < N)
                (*testi)[std::size_t(i)] = std::move(testo);
        }
    }
}

template <std::size_t N>
void leggiTesti(base::LettoreParametri& f, std::array<QString, N>& tabella, bool& errati)
{
    // A count line followed by that many text lines; texts past the table are read and dropped.
    const int n = leggiConteggio(f, N, errati);
    for (int i = 0; i < n && !finito(f); ++i) {
        QString testo = f.LeggiTesto();
        if (std::size_t(i) < N)
            tabella[std::size_t(i)] = std::move(testo);
    }
}

void leggiDisegni(base::LettoreParametri& f, LayoutPdp& l, bool& errati)
{
    // Each drawing is a flag line; a flag of zero or less means nothing more follows for that
    // slot.
    const int n = leggiConteggio(f, NumDisegni, errati);
    for (int i = 0; i < n && !finito(f); ++i) {
        if (f.LeggiIntero() <= 0)
            continue;
        RecDisegnoPdp scarto;
        // Drawings past NumDisegni are read into a throwaway record and their note is dropped,
        // keeping the stream aligned.
        const bool dentro = i < NumDisegni;
        base::LeggiRighe(f, kDisegno, dentro ? l.Disegni[std::size_t(i)] : scarto);
        QString nota = f.LeggiTesto();
        if (dentro)
            l.NoteDisegni[std::size_t(i)] = std::move(nota);
    }
}

// The current formats, in exactly the order ScriviLayout writes them; a change to one must be made
// to both.
void leggiFormatoCorrente(base::LettoreParametri& f, LayoutPdp& l, bool& errati)
{
    base::LeggiRighe(f, kImpostazioni1, l);
    leggiDisegni(f, l, errati);
    leggiItems(f, l.ParDatiAgg, errati);
    leggiTesti(f, l.NomiDatiAgg, errati);
    leggiItems(f, l.ParTestata, errati);
    leggiItems(f, l.ParTotali, errati);
    leggiItems(f, l.ParDettaglio, errati);
    leggiItems(f, l.ParNomi, errati, &l.TestiNomi);
    leggiItems(f, l.ParArticoli, errati);
    leggiItems(f, l.ParAnagrafica, errati);
    leggiItems(f, l.ParCostanti, errati);
    leggiTesti(f, l.TestiCostanti, errati);
    // Every picture and, below, every code block has a fixed number of lines and no count line.
    for (ImmaginePdp& immagine : l.Immagini)
        base::LeggiRighe(f, kImmagine, immagine);
    base::LeggiRighe(f, kImpostazioni52, l);
    leggiItems(f, l.ParElettronico, errati);
    base::LeggiRighe(f, kImpostazioni65, l);
    for (CodicePdp& codice : l.Codici)
        base::LeggiRighe(f, kCodice, codice);
    base::LeggiRighe(f, kImpostazioni68, l);
}

// The older fixed format ("win"), in this order (an old item is 14 lines: Lung1, Lung2,
// Cart1, Cart2, Alln1 x 100 + Styl1t, Alln2 x 100 + Styl2t, Size1, Size2, Colr1, Colr2, x1,
// x2, y1, y2; an old barcode group xCodBar, yCodBar, hCodBar, sCodBar, DisCodBarOk,
// DisParamOk; an old prefix group Prefisso, Suffisso):
//  1 the header, settings 2-8;
//  2 slots 1-33 of ParTestata, ParDatiAgg, ParDettaglio, ParTotali, slot by slot;
//  3 slots 1-90 of ParAnagrafica and ParCostanti, each slot followed by its constant text;
//  4 drawings 1-180: TipoDis, ColLinea, Spessore, X1, X2, Y1, Y2;
//  5 PiedeManualeOk, picture 1 (Inserire, NomeFile as it stands, X1, X2, Y1, Y2), XPiede,
//    YPiede, CampoAggDettaglio, the 33 NomiDatiAgg, the 180 ColSfondo, StampaDoppiaVertOk,
//    pictures 2-4 (names trimmed), StretchDrawOk, StampaDoppiaOrizOk, StampaSerieOk,
//    ImportiIvaCompresaOk;
//  6 the 180 drawing notes; 7 TitoloModulo (line 6153), FotoOk, FotoX1, FotoX2,
//    FotoSpazioSopra, FotoAltezza;
//  8 slots 1-90: the ParNomi text, ParNomi, ParArticoli;
//  9 settings 23-30; 10 slots 91-240: ParAnagrafica, ParCostanti, constant text, ParArticoli;
// 11 CentraX, CentraY of pictures 1-4; 12 slots 34-60 of ParTestata and ParTotali;
// 13 settings 31-41; 14 old barcode groups: slots 1-33 of ParDatiAgg and ParDettaglio, 1-60
//    of ParTestata and ParTotali, 1-90 of ParNomi, 1-240 of ParArticoli, ParCostanti and
//    ParAnagrafica, slot by slot; 15 ModuloCodBarDefault, LungMaxCodBar;
// 16 old prefix groups in the order of 14; 17 settings 44-49;
// 18 DividiDescrizioniOk, which a file ending here does without; 19 settings 51-53;
// 20 detail slots 34-60: old item, old barcode group, old prefix group;
// 21 RigaSepDopoOk, FotoPassoDiversoOk, FotoPasso, PaginaFinaleOk.

template <std::int32_t I::*Alln, std::int32_t I::*Stile>
base::Valore allineamentoStile()
{
    // Packs alignment and style into one number, alignment times 100 plus style: Alln1 = 2 and
    // Styl1t = 5 give 205.
    base::Valore v;
    v.numeroDi = [](const void* o, int) {
        const I& it = base::oggetto<I>(o);
        return double(it.*Alln) * 100 + it.*Stile;
    };
    // Splits the number back: 205 becomes alignment 205 / 100 = 2 and style 205 % 100 = 5.
    v.impostaNumeroDi = [](void* o, int, double x) {
        I& it = base::oggetto<I>(o);
        const auto n = base::detail::daDouble<std::int32_t>(x);
        it.*Alln = n / 100;
        it.*Stile = n % 100;
    };
    return v;
}

// The 14-line item of the old format, with both positions interleaved line by line rather than in
// two groups.
const base::RigaParametri kItemWin[] = {
    riga(Reale, membro<&I::Lung1>()),
    riga(Reale, membro<&I::Lung2>()),
    riga(Testo, membro<&I::Cart1>()),
    riga(Testo, membro<&I::Cart2>()),
    riga(Intero, allineamentoStile<&I::Alln1, &I::Styl1t>()),
    riga(Intero, allineamentoStile<&I::Alln2, &I::Styl2t>()),
    riga(Intero, membro<&I::Size1>()),
    riga(Intero, membro<&I::Size2>()),
    riga(Intero, membro<&I::Colr1>()),
    riga(Intero, membro<&I::Colr2>()),
    riga(Reale, membro<&I::x1>()),
    riga(Reale, membro<&I::x2>()),
    riga(Reale, membro<&I::y1>()),
    riga(Reale, membro<&I::y2>()),
};
// The old barcode group, read separately from the items in step 14; DisParamOk sits here, not with
// the first position.
const base::RigaParametri kCodBarWin[] = {
    riga(Reale, membro<&I::xCodBar>()),    riga(Reale, membro<&I::yCodBar>()),
    riga(Reale, membro<&I::hCodBar>()),    riga(Reale, membro<&I::sCodBar>()),
    riga(Bool, membro<&I::DisCodBarOk>()), riga(Bool, membro<&I::DisParamOk>()),
};
// The old prefix group, read in step 16.
const base::RigaParametri kPrefissoWin[] = {
    riga(Testo, membro<&I::Prefisso>()),
    riga(Testo, membro<&I::Suffisso>()),
};
// Step 1, settings 2 to 8; TitoloModulo is not here, as it comes later in step 7.
const base::RigaParametri kInizioWin[] = {
    riga(Intero, membro<&L::AltezzaFoglio>()),    riga(Intero, membro<&L::LarghezzaFoglio>()),
    riga(Intero, membro<&L::YInizioDettaglio>()), riga(Intero, membro<&L::YFineDettaglio>()),
    riga(Reale, membro<&L::PassoRighe>()),        riga(Intero, membro<&L::SpazioIniziale>()),
    riga(Intero, membro<&L::SpazioSinistro>()),
};
// Old drawings carry no background colour; ColSfondo arrives in its own run of lines in step 5.
const base::RigaParametri kDisegnoWin[] = {
    riga(Intero, membro<&RecDisegnoPdp::TipoDis>()),
    riga(Intero, membro<&RecDisegnoPdp::ColLinea>()),
    riga(Intero, membro<&RecDisegnoPdp::Spessore>()),
    riga(Reale, membro<&RecDisegnoPdp::X1>()),
    riga(Reale, membro<&RecDisegnoPdp::X2>()),
    riga(Reale, membro<&RecDisegnoPdp::Y1>()),
    riga(Reale, membro<&RecDisegnoPdp::Y2>()),
};
// Step 5 footer position and extra detail field, read after the first picture.
const base::RigaParametri kPiedeWin[] = {
    riga(Intero, membro<&L::XPiede>()),
    riga(Intero, membro<&L::YPiede>()),
    testo(membro<&L::CampoAggDettaglio>()),
};
// Picture coordinates after its name.
const base::RigaParametri kImmagineWin[] = {
    riga(Intero, membro<&ImmaginePdp::X1>()),
    riga(Intero, membro<&ImmaginePdp::X2>()),
    riga(Intero, membro<&ImmaginePdp::Y1>()),
    riga(Intero, membro<&ImmaginePdp::Y2>()),
};
// The four print options that close step 5.
const base::RigaParametri kStampaWin[] = {
    riga(Bool, membro<&L::StretchDrawOk>()),
    riga(Bool, membro<&L::StampaDoppiaOrizOk>()),
    riga(Bool, membro<&L::StampaSerieOk>()),
    riga(Bool, membro<&L::ImportiIvaCompresaOk>()),
};
// Step 7; the title line here is the one titoloDa reads by line number for this format.
const base::RigaParametri kFotoWin[] = {
    testo(membro<&L::TitoloModulo>()),           riga(Bool, membro<&L::FotoOk>()),
    riga(Intero, membro<&L::FotoX1>()),          riga(Intero, membro<&L::FotoX2>()),
    riga(Intero, membro<&L::FotoSpazioSopra>()), riga(Intero, membro<&L::FotoAltezza>()),
};
// Step 9, settings 23 to 30.
const base::RigaParametri kSeparatoriWin[] = {
    riga(Bool, membro<&L::CodiceSenzaLottoOk>()),
    riga(Bool, membro<&L::RigaSepOk>()),
    riga(Reale, membro<&L::RigaSepX1>()),
    riga(Reale, membro<&L::RigaSepX2>()),
    riga(Reale, membro<&L::RigaSepSpazio>()),
    riga(Intero, membro<&L::RigaSepColore>()),
    riga(Intero, membro<&L::VariazioneCarStampa>()),
    riga(Intero, membro<&L::TipoCategorie>()),
};
// Step 11, the centring flags that the old format stores apart from each picture's other lines.
const base::RigaParametri kCentraWin[] = {
    riga(Bool, membro<&ImmaginePdp::CentraX>()),
    riga(Bool, membro<&ImmaginePdp::CentraY>()),
};
// Step 13, settings 31 to 41.
const base::RigaParametri kNumeroWin[] = {
    riga(Bool, membro<&L::StampaAnnoOk>()),         riga(Bool, membro<&L::StampaPrefissoNumOk>()),
    riga(Intero, membro<&L::CifreMinNumDoc>()),     riga(Bool, membro<&L::CodBarRigaOk>()),
    riga(Bool, membro<&L::CodBarRigaCifreOk>()),    riga(Reale, membro<&L::CodBarRigaX>()),
    riga(Reale, membro<&L::CodBarRigaSopra>()),     riga(Reale, membro<&L::CodBarRigaAltezza>()),
    riga(Reale, membro<&L::CodBarRigaModulo>()),    riga(Intero, membro<&L::RiduzioneModuloPerc>()),
    riga(BoolNeg, membro<&L::RiduciCaratteriOk>()),
};
// Step 15.
const base::RigaParametri kModuloWin[] = {
    riga(Reale, membro<&L::ModuloCodBarDefault>()),
    riga(Intero, membro<&L::LungMaxCodBar>()),
};
// Step 17; the annotation step carries the same correction hook as in the current tables.
const base::RigaParametri kAnnotazioniWin[] = {
    dopoLettura(riga(Reale, membro<&L::PassoAnnotazioni>()), correggiPasso),
    riga(Bool, membro<&L::PassoAnnotazioniOk>()),
    riga(Bool, membro<&L::DettaglioColonneOk>()),
    riga(Intero, membro<&L::NumColonne>()),
    riga(Reale, membro<&L::LarghezzaColonna>()),
    riga(BoolNeg, membro<&L::SoloIvaEsenteOk>()),
};
// Step 19, settings 51 to 53.
const base::RigaParametri kPiedeFinaleWin[] = {
    riga(Bool, membro<&L::EliminaPiedeOk>()),
    riga(Bool, membro<&L::RigaSepImportiOk>()),
    riga(Intero, membro<&L::RigaCostSplitPayment>()),
};
// Step 21, the last lines of the old format.
const base::RigaParametri kFineWin[] = {
    riga(Bool, membro<&L::RigaSepDopoOk>()),
    riga(Bool, membro<&L::FotoPassoDiversoOk>()),
    riga(Reale, membro<&L::FotoPasso>()),
    riga(Bool, membro<&L::PaginaFinaleOk>()),
};

/// The groups read by table, slot by slot, in the order of steps 14 and 16.
template <std::size_t N>
void perGruppi(base::LettoreParametri& f, std::span<const base::RigaParametri> gruppo,
               std::initializer_list<std::array<RecParDoc2, N>*> tabelle, int da, int a)
{
    // Slots are one-based; for each slot, one group is read into each listed table in list order
    // before moving to the next slot.
    for (int i = da; i <= a; ++i) {
        for (std::array<RecParDoc2, N>* t : tabelle)
            base::LeggiRighe(f, gruppo, (*t)[std::size_t(i - 1)]);
    }
}

// Steps 14 and 16 share one slot order, so the barcode and prefix passes call this with a
// different group each time.
void gruppiWin(base::LettoreParametri& f, LayoutPdp& l, std::span<const base::RigaParametri> g)
{
    for (int i = 1; i <= 33; ++i) {
        base::LeggiRighe(f, g, l.ParDatiAgg[std::size_t(i - 1)]);
        base::LeggiRighe(f, g, l.ParDettaglio[std::size_t(i - 1)]);
    }
    // The template argument has to equal the array size of each listed table, since the pointers
    // are typed by it.
    perGruppi<150>(f, g, {&l.ParTestata, &l.ParTotali}, 1, 60);
    perGruppi<90>(f, g, {&l.ParNomi}, 1, 90);
    perGruppi<240>(f, g, {&l.ParArticoli, &l.ParCostanti, &l.ParAnagrafica}, 1, 240);
}

/// grezze: the file's lines, for the first picture's name, which is taken as the line stands;
/// the other pictures read theirs trimmed, as every other text.
void leggiImmagineWin(base::LettoreParametri& f, const QStringList* grezze, ImmaginePdp& im)
{
    // Picture lines in order: insert flag, name, then coordinates.
    im.Inserire = f.LeggiBool();
    if (grezze) {
        // The reader's lines are a trimmed copy of grezze with the same indexes, so the current
        // position also points at the raw line; the trimmed value is read only to advance.
        const int riga = f.posizione();
        (void)f.LeggiTesto();
        // A position past the raw lines yields an empty name.
        im.NomeFile = riga < grezze->size() ? grezze->at(riga) : QString();
    } else {
        im.NomeFile = f.LeggiTesto();
    }
    base::LeggiRighe(f, kImmagineWin, im);
}

// Follows steps 1 to 21 of the old format; it has no count lines, so only the reader's own error
// state marks bad data.
void leggiFormatoWin(base::LettoreParametri& f, const QStringList& grezze, LayoutPdp& l)
{
    base::LeggiRighe(f, kInizioWin, l);
    // Step 2 interleaves four tables slot by slot for slots 1 to 33.
    for (std::size_t i = 0; i < 33; ++i) {
        base::LeggiRighe(f, kItemWin, l.ParTestata[i]);
        base::LeggiRighe(f, kItemWin, l.ParDatiAgg[i]);
        base::LeggiRighe(f, kItemWin, l.ParDettaglio[i]);
        base::LeggiRighe(f, kItemWin, l.ParTotali[i]);
    }
    // Step 3, where each slot's constant text follows its two items.
    for (std::size_t i = 0; i < 90; ++i) {
        base::LeggiRighe(f, kItemWin, l.ParAnagrafica[i]);
        base::LeggiRighe(f, kItemWin, l.ParCostanti[i]);
        l.TestiCostanti[i] = f.LeggiTesto();
    }
    for (RecDisegnoPdp& d : l.Disegni)
        base::LeggiRighe(f, kDisegnoWin, d);
    l.PiedeManualeOk = f.LeggiBool();
    leggiImmagineWin(f, &grezze, l.Immagini[0]);
    base::LeggiRighe(f, kPiedeWin, l);
    for (QString& nome : l.NomiDatiAgg)
        nome = f.LeggiTesto();
    // Step 5 supplies the background colour of all drawings after their other lines in step 4.
    for (RecDisegnoPdp& d : l.Disegni)
        d.ColSfondo = f.LeggiIntero();
    l.StampaDoppiaVertOk = f.LeggiBool();
    // Pictures 2 onwards read their names trimmed, unlike the first.
    for (std::size_t i = 1; i < NumImmagini; ++i)
        leggiImmagineWin(f, nullptr, l.Immagini[i]);
    base::LeggiRighe(f, kStampaWin, l);
    for (std::size_t i = 0; i < NumDisegni; ++i) {
        QString nota = f.LeggiTesto();
        const RecDisegnoPdp& d = l.Disegni[i];
        // A missing note is filled in for a drawn line: X1 = X2 = 50, Y1 = 10 and Spessore 1 give
        // the vertical note; equal Y values give the horizontal one; other shapes keep an empty
        // note.
        if (nota.isEmpty() && d.Spessore > 0 && d.X1 > 0 && d.Y1 > 0) {
            if (d.X1 == d.X2)
                nota = u"Verticale"_s;
            else if (d.Y1 == d.Y2)
                nota = u"Orizzontale"_s;
        }
        l.NoteDisegni[i] = std::move(nota);
    }
    base::LeggiRighe(f, kFotoWin, l);
    for (std::size_t i = 0; i < 90; ++i) {
        l.TestiNomi[i] = f.LeggiTesto();
        base::LeggiRighe(f, kItemWin, l.ParNomi[i]);
        base::LeggiRighe(f, kItemWin, l.ParArticoli[i]);
    }
    base::LeggiRighe(f, kSeparatoriWin, l);
    // Step 10 continues the tables from slot 91 to 240.
    for (std::size_t i = 90; i < 240; ++i) {
        base::LeggiRighe(f, kItemWin, l.ParAnagrafica[i]);
        base::LeggiRighe(f, kItemWin, l.ParCostanti[i]);
        l.TestiCostanti[i] = f.LeggiTesto();
        base::LeggiRighe(f, kItemWin, l.ParArticoli[i]);
    }
    for (ImmaginePdp& im : l.Immagini)
        base::LeggiRighe(f, kCentraWin, im);
    // Step 12 reads slots 34 to 60 of ParTestata and ParTotali, whose first 33 came in step 2.
    for (std::size_t i = 33; i < 60; ++i) {
        base::LeggiRighe(f, kItemWin, l.ParTestata[i]);
        base::LeggiRighe(f, kItemWin, l.ParTotali[i]);
    }
    base::LeggiRighe(f, kNumeroWin, l);
    gruppiWin(f, l, kCodBarWin);
    base::LeggiRighe(f, kModuloWin, l);
    gruppiWin(f, l, kPrefissoWin);
    base::LeggiRighe(f, kAnnotazioniWin, l);
    // A file that ends after step 17 gets a derived value: with RigaSepOk and DettaglioColonneOk
    // false and PassoRighe 6 it is true; a separator line, columns or a step above 7 make it
    // false.
    if (finito(f))
        l.DividiDescrizioniOk = !l.RigaSepOk && !l.DettaglioColonneOk && l.PassoRighe <= 7;
    else
        l.DividiDescrizioniOk = f.LeggiBoolNeg();
    base::LeggiRighe(f, kPiedeFinaleWin, l);
    // Step 20 reads detail slots 34 to 60 with their barcode and prefix groups inline, not in the
    // separate passes of steps 14 and 16.
    for (std::size_t i = 33; i < 60; ++i) {
        base::LeggiRighe(f, kItemWin, l.ParDettaglio[i]);
        base::LeggiRighe(f, kCodBarWin, l.ParDettaglio[i]);
        base::LeggiRighe(f, kPrefissoWin, l.ParDettaglio[i]);
    }
    base::LeggiRighe(f, kFineWin, l);
}

// An item counts as unplaced when both lengths and all four coordinates are zero; texts and
// barcode values are not looked at.
bool senzaPosizioni(const RecParDoc2& it)
{
    return it.Lung1 == 0 && it.Lung2 == 0 && it.x1 == 0 && it.x2 == 0 && it.y1 == 0 && it.y2 == 0;
}

// Each VAT description takes the place of its tax when none of the four is placed.
void descrizioniIvaDaImposte(LayoutPdp& l)
{
    // Slots 30 to 33 of ParTotali are the descriptions and slots 3, 6, 9 and 12 the taxes, so slot
    // 30 takes a copy of slot 3, slot 31 of slot 6, and so on; if any one description is placed,
    // nothing changes.
    constexpr int kDescrizioni = 30;
    constexpr std::array<int, 4> kImposte{3, 6, 9, 12};
    for (int i = 0; i < 4; ++i) {
        if (!senzaPosizioni(l.ParTotali[std::size_t(kDescrizioni + i - 1)]))
            return;
    }
    for (int i = 0; i < 4; ++i)
        l.ParTotali[std::size_t(kDescrizioni + i - 1)] =
            l.ParTotali[std::size_t(kImposte[std::size_t(i)] - 1)];
}

bool nomiDaFilconad(const LayoutPdp& l)
{
    // Checks extra-data names 1 to 5 and 7 to 9, skipping 6, after removing spaces and
    // upper-casing, so a name with spaces between its letters still matches.
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9}) {
        const QString nome = base::Maiuscolo(base::TogliSpazi(l.NomiDatiAgg[std::size_t(n - 1)]));
        if (nome.contains(u"PV"_s) || nome.contains(u"GDO"_s) || nome.contains(u"PUNTOVENDITA"_s))
            return true;
    }
    return false;
}

// Only the first constant text that contains the old wording is replaced, and it is replaced
// whole, losing any other text in it.
void aggiornaPrivacy(LayoutPdp& l)
{
    static const QString vecchia =
        u"I dati personali relativi al Cliente saranno trattati in base al D.Lgs. 196/2003 "
        u"esclusivamente per gli adempimenti amministrativi e fiscali"_s;
    static const QString nuova =
        u"I dati personali relativi al Cliente saranno trattati in base alle norme vigenti "
        u"esclusivamente per gli adempimenti amministrativi e fiscali."_s;
    for (QString& testo : l.TestiCostanti) {
        if (testo.contains(vecchia)) {
            testo = nuova;
            return;
        }
    }
}

// Builds a QString from a UTF-16 view; the size is passed, so the view need not be
// null-terminated.
QString testoDa(std::u16string_view v)
{
    return QString::fromUtf16(v.data(), qsizetype(v.size()));
}

// The first line, untrimmed, must equal one header exactly; anything else, including a missing
// line, gives Sconosciuto.
FormatoLayout formatoDa(const QString& intestazione)
{
    if (intestazione == testoDa(IntestazioneLayout2022))
        return FormatoLayout::Dal2022;
    if (intestazione == testoDa(IntestazioneLayout2016))
        return FormatoLayout::Dal2016;
    if (intestazione == testoDa(IntestazioneLayoutWin))
        return FormatoLayout::Win;
    return FormatoLayout::Sconosciuto;
}

QString titoloDa(const QStringList& righe, FormatoLayout formato)
{
    const int riga = formato == FormatoLayout::Win ? RigaTitoloLayoutWin : 2;
    return base::TogliSpazi(righe.value(riga - 1));
}

// ---- Writing -------------------------------------------------------------------------------

void scriviItem(base::ScrittoreParametri& w, const RecParDoc2& it, int flag)
{
    // Writes the flag and then each part whose bit is set, in the order leggiItem reads them.
    w.ScriviIntero(flag);
    if (flag & kBitPosizione1)
        base::ScriviRighe(w, kPosizione1, it);
    if (flag & kBitPrefissoCodBar)
        base::ScriviRighe(w, kPrefissoCodBar, it);
    if (flag & kBitPosizione2)
        base::ScriviRighe(w, kPosizione2, it);
}

/// Up to the last slot with a flag: an item holding only a barcode or a prefix is kept.
template <std::size_t N>
void scriviItems(base::ScrittoreParametri& w, const std::array<RecParDoc2, N>& tabella,
                 const std::array<QString, N>* testi = nullptr)
{
    // Trailing unflagged slots are left out: with slots 1 and 4 flagged, n is 4, and slots 2 and 3
    // are written as single zero flag lines.
    std::array<int, N> flag{};
    int n = 0;
    for (std::size_t i = 0; i < N; ++i) {
        flag[i] = flagItem(tabella[i]);
        if (flag[i] > 0)
            n = int(i) + 1;
    }
    w.ScriviIntero(n);
    for (std::size_t i = 0; i < std::size_t(n); ++i) {
        scriviItem(w, tabella[i], flag[i]);
        // The text follows only flagged slots, so a text kept in an unflagged slot is not saved.
        if (testi && flag[i] > 0)
            w.ScriviTesto((*testi)[i]);
    }
}

template <std::size_t N>
void scriviTesti(base::ScrittoreParametri& w, const std::array<QString, N>& tabella)
{
    // Trailing empty texts are left out; empty texts before the last non-empty one are still
    // written.
    int n = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (!tabella[i].isEmpty())
            n = int(i) + 1;
    }
    w.ScriviIntero(n);
    for (std::size_t i = 0; i < std::size_t(n); ++i)
        w.ScriviTesto(tabella[i]);
}

void scriviDisegni(base::ScrittoreParametri& w, const LayoutPdp& l)
{
    // The count covers any non-zero type or width, while conDisegno needs a positive one, so a
    // slot with only negative values is written as a false flag with nothing after it.
    int n = 0;
    for (std::size_t i = 0; i < NumDisegni; ++i) {
        if (l.Disegni[i].TipoDis != 0 || l.Disegni[i].Spessore != 0)
            n = int(i) + 1;
    }
    w.ScriviIntero(n);
    for (std::size_t i = 0; i < std::size_t(n); ++i) {
        const bool con = conDisegno(l.Disegni[i]);
        w.ScriviBool(con);
        if (con) {
            base::ScriviRighe(w, kDisegno, l.Disegni[i]);
            w.ScriviTesto(l.NoteDisegni[i]);
        }
    }
}

// The annotation slot needs filling when the step is zero and that slot has no lengths and no x
// position.
bool passoDaCorreggere(const LayoutPdp& l)
{
    const RecParDoc2& a = l.ParDettaglio[kSlotAnnotazioni - 1];
    return l.PassoAnnotazioni == 0 && a.Lung1 == 0 && a.Lung2 == 0 && a.x1 == 0 && a.x2 == 0;
}

// The description item placed in the annotation slot keeps its lengths, texts and x values, with
// both y values cleared.
RecParDoc2 copiaDescrizione(const LayoutPdp& l)
{
    RecParDoc2 copia = l.ParDettaglio[kSlotDescrizione - 1];
    copia.y1 = 0;
    copia.y2 = 0;
    return copia;
}

platform::Result leggiFile(const QString& file, QByteArray& bytes)
{
    // Opens the existing path found for the name, then reads at most one byte past the size bound.
    QFile f(platform::findExistingPath(file));
    const int codice = base::openWithIoCode(f, QIODevice::ReadOnly);
    // Any open failure is reported by the reader as a missing file.
    if (!base::ControllaIOLettura(file, codice))
        return platform::Result::failure(u"File non trovato"_s, file);
    // One byte past the bound at most: the parser refuses what is longer.
    bytes = f.read(DimensioneMaxLayout + 1);
    // A read error after a good open is returned with Qt's error text.
    if (f.error() != QFileDevice::NoError)
        return platform::Result::failure(f.errorString(), file);
    return platform::Result::success();
}

/// The file, or the one of that name in the alternative print-modules folder.
platform::Result leggiLayoutOModuli(const QString& file, QByteArray& bytes)
{
    // The alternative folder is tried only when the first read fails, the option is on and a
    // folder is set.
    const platform::Result r = leggiFile(file, bytes);
    const ModuliPersonalizzati& m = moduliPersonalizzati();
    if (r || !m.ModuliPersonalizzatiOk || m.CartellaModuliPersonalizzati.isEmpty())
        return r;
    const QString nome = base::NomeFileDaPercorso(file);
    // A path with no file name part keeps the first failure.
    if (nome.isEmpty())
        return r;
    return leggiFile(base::UnisciPercorso(m.CartellaModuliPersonalizzati, nome), bytes);
}

/// A file past the size bound or with a line past the longest value.
bool layoutTroppoGrande(QByteArrayView bytes)
{
    // A whole file one byte over the bound is refused at once, which is why leggiFile reads one
    // byte past it.
    if (bytes.size() > DimensioneMaxLayout)
        return true;
    qsizetype inizio = 0;
    while (inizio < bytes.size()) {
        // The last line may lack a newline; it then runs to the end of the data.
        qsizetype fine = bytes.indexOf('\n', inizio);
        if (fine < 0)
            fine = bytes.size();
        // A line of exactly LungMaxRigaLayout characters plus a CR passes; one more character
        // refuses the file.
        if (fine - inizio > LungMaxRigaLayout + 1)  // + 1: the CR
            return true;
        inizio = fine + 1;
    }
    return false;
}

void segnalaTroppoGrande(const QString& file)
{
    // Shared by both read paths so a too-large file gives the same message.
    base::MostraErrore(u"Il file parametri "_s + file +
                       u" è troppo grande o ha una riga troppo lunga: non viene letto"_s);
}

}  // namespace

ModuliPersonalizzati& moduliPersonalizzati()
{
    // Registered once on the first call; the lambda assigns a default-constructed value to this
    // same object whenever the reset runs.
    static const platform::StateReset reset{[] { moduliPersonalizzati() = {}; }};
    static ModuliPersonalizzati m;
    return m;
}

// A zero step becomes 3.0; when the annotation slot is also unplaced, it first takes the
// description copy.
void CorreggiPassoAnnotazioni(LayoutPdp& layout)
{
    if (layout.PassoAnnotazioni != 0)
        return;
    // Decided before the step is set, because passoDaCorreggere requires the step to still be
    // zero.
    const bool copia = passoDaCorreggere(layout);
    layout.PassoAnnotazioni = 3.0;
    if (copia)
        layout.ParDettaglio[kSlotAnnotazioni - 1] = copiaDescrizione(layout);
}

EsitoLayout LeggiLayout(QByteArrayView bytes, LayoutPdp& layout, bool soloTitolo)
{
    EsitoLayout esito;
    // The layout is cleared first unless only the title is wanted, so even a refused file leaves a
    // cleared layout.
    if (!soloTitolo)
        ClearLayout(layout);
    // The size check comes before splitting so oversized data is never split into lines.
    if (layoutTroppoGrande(bytes)) {
        esito.troppoGrande = true;
        return esito;
    }
    QStringList grezze = platform::splitCp1252Lines(bytes);
    esito.formato = formatoDa(grezze.value(0));
    if (esito.formato == FormatoLayout::Sconosciuto)
        return esito;
    // The title-only path stores just TitoloModulo and leaves every other field as it was.
    if (soloTitolo) {
        layout.TitoloModulo = titoloDa(grezze, esito.formato);
        return esito;
    }
    // Values are read trimmed, while grezze keeps the raw lines for the header check and the first
    // picture's name in the old format.
    QStringList righe = grezze;
    for (QString& r : righe)
        r = base::TogliSpazi(r);
    base::LettoreParametri f(std::move(righe));
    (void)f.LeggiTesto();
    bool errati = false;
    if (esito.formato == FormatoLayout::Win)
        leggiFormatoWin(f, grezze, layout);
    else
        leggiFormatoCorrente(f, layout, errati);
    // Combines the counts that were too large with the reader's own error state.
    esito.datiErrati = errati || f.datiErrati();
    // VAT descriptions are copied from the taxes only when SoloIvaEsenteOk is set after reading.
    if (layout.SoloIvaEsenteOk)
        descrizioniIvaDaImposte(layout);
    esito.avvisoFilconad = nomiDaFilconad(layout);
    aggiornaPrivacy(layout);
    return esito;
}

// Always writes the newest header and the current layout, whatever format the layout was read
// from.
QByteArray ScriviLayout(const LayoutPdp& l)
{
    base::ScrittoreParametri w;
    w.scriviRiga(testoDa(IntestazioneLayout2022));
    base::ScriviRighe(w, kImpostazioni1, l);
    scriviDisegni(w, l);
    scriviItems(w, l.ParDatiAgg);
    scriviTesti(w, l.NomiDatiAgg);
    scriviItems(w, l.ParTestata);
    scriviItems(w, l.ParTotali);
    // When the annotation step is zero and its slot unplaced, a copy of the detail table is
    // written with the description copy in that slot, leaving the const layout untouched.
    if (passoDaCorreggere(l)) {
        auto dettaglio = l.ParDettaglio;
        dettaglio[kSlotAnnotazioni - 1] = copiaDescrizione(l);
        scriviItems(w, dettaglio);
    } else {
        scriviItems(w, l.ParDettaglio);
    }
    scriviItems(w, l.ParNomi, &l.TestiNomi);
    scriviItems(w, l.ParArticoli);
    scriviItems(w, l.ParAnagrafica);
    scriviItems(w, l.ParCostanti);
    scriviTesti(w, l.TestiCostanti);
    for (const ImmaginePdp& immagine : l.Immagini)
        base::ScriviRighe(w, kImmagine, immagine);
    base::ScriviRighe(w, kImpostazioni52, l);
    scriviItems(w, l.ParElettronico);
    base::ScriviRighe(w, kImpostazioni65, l);
    for (const CodicePdp& codice : l.Codici)
        base::ScriviRighe(w, kCodice, codice);
    base::ScriviRighe(w, kImpostazioni68, l);
    // The lines are joined and encoded as Windows-1252, the same encoding the reader splits.
    return platform::joinCp1252Lines(w.righe());
}

namespace {

/// The file is there, or its namesake in the alternative print-modules folder.
bool esisteLayoutOModuli(const QString& file)
{
    // The name is matched without regard to case, first as given and then in the alternative
    // folder.
    if (platform::existsNoCase(platform::toInternalPath(file)))
        return true;
    const ModuliPersonalizzati& m = moduliPersonalizzati();
    const QString nome = base::NomeFileDaPercorso(file);
    return m.ModuliPersonalizzatiOk && !m.CartellaModuliPersonalizzati.isEmpty() &&
           !nome.isEmpty() &&
           platform::existsNoCase(base::UnisciPercorso(m.CartellaModuliPersonalizzati, nome));
}

/// ReadLayoutFile; senzaAvvisi tells whether the file was read whole with nothing shown.
LetturaLayout leggiFileLayout(const QString& file, LayoutPdp& layout, bool soloTitolo,
                              bool& senzaAvvisi)
{
    // False on every early return; set only at the end, once the read is done.
    senzaAvvisi = false;
    if (!soloTitolo)
        ClearLayout(layout);
    QByteArray bytes;
    // When the read fails, an existing file gives NonLetta and a file that cannot be found gives
    // Mancante.
    if (!leggiLayoutOModuli(file, bytes))
        return esisteLayoutOModuli(file) ? LetturaLayout::NonLetta : LetturaLayout::Mancante;
    // LeggiLayout clears the layout again; the earlier clear covers the case where the file cannot
    // be read.
    const EsitoLayout esito = LeggiLayout(bytes, layout, soloTitolo);
    if (esito.troppoGrande) {
        segnalaTroppoGrande(file);
        return LetturaLayout::Errata;
    }
    if (esito.formato == FormatoLayout::Sconosciuto) {
        base::ErroreTr(u"File parametri errato"_s);
        return LetturaLayout::Errata;
    }
    // The bad-data flag is passed on along with the file name.
    base::SegnalaDatiErrati(esito.datiErrati, file);
    if (esito.avvisoFilconad)
        base::AvvisoTr(
            u"Controllare nei \"Dati Aggiuntivi\" della testata documento i campi relativi al "
            u"Filconad"_s);
    // True only when no data was flagged and no warning was shown.
    senzaAvvisi = !esito.datiErrati && !esito.avvisoFilconad;
    return esito.datiErrati ? LetturaLayout::InParte : LetturaLayout::Letta;
}

bool lettaDalFile(LetturaLayout l)
{
    // Errata, InParte and Letta all count as read from the file; only a file that could not be
    // read counts as not read.
    return l != LetturaLayout::Mancante && l != LetturaLayout::NonLetta;
}

}  // namespace

// Returns true even for a file refused as too large or of unknown format, since lettaDalFile
// counts Errata as read.
bool ReadLayoutFile(const QString& file, LayoutPdp& layout, bool soloTitolo)
{
    bool senzaAvvisi = false;
    return lettaDalFile(leggiFileLayout(file, layout, soloTitolo, senzaAvvisi));
}

// Same as ReadLayoutFile with the full layout, ignoring the result.
void LoadLayoutFile(const QString& file, LayoutPdp& layout)
{
    (void)ReadLayoutFile(file, layout, false);
}

// Gives the full LetturaLayout so a caller can tell a partial read from a missing or unreadable
// file.
LetturaLayout LeggiLayoutDaModificare(const QString& file, LayoutPdp& layout)
{
    bool senzaAvvisi = false;
    return leggiFileLayout(file, layout, false, senzaAvvisi);
}

// True only for a read that found the file and ended with no bad data and no warning.
bool LoadLayoutFileSenzaAvvisi(const QString& file, LayoutPdp& layout)
{
    bool senzaAvvisi = false;
    return lettaDalFile(leggiFileLayout(file, layout, false, senzaAvvisi)) && senzaAvvisi;
}

// Reads only the title without a layout, with the same size and header checks and messages; every
// failure returns an empty string.
QString ReadLayoutTitle(const QString& file)
{
    QByteArray bytes;
    if (!leggiLayoutOModuli(file, bytes))
        return {};
    if (layoutTroppoGrande(bytes)) {
        segnalaTroppoGrande(file);
        return {};
    }
    const QStringList righe = platform::splitCp1252Lines(bytes);
    const FormatoLayout formato = formatoDa(righe.value(0));
    if (formato == FormatoLayout::Sconosciuto) {
        base::ErroreTr(u"File parametri errato"_s);
        return {};
    }
    return titoloDa(righe, formato);
}

platform::Result WriteLayoutFile(const QString& file, LayoutPdp& layout)
{
    // Writes the encoded layout to the existing path found for the name.
    const platform::Result esito =
        platform::writeWholeFile(platform::findExistingPath(file), ScriviLayout(layout));
    // Applies the same annotation correction to the in-memory layout that ScriviLayout applied to
    // the saved copy, so both agree after the save whether or not it succeeded.
    CorreggiPassoAnnotazioni(layout);
    // On failure the I/O check and an error naming the file and the write message are shown, and
    // the failed result is still returned.
    if (!esito) {
        (void)base::ControllaIOScrittura(file, 31);
        base::MostraErrore(u"Nel salvataggio del modulo di stampa "_s + file + u": "_s +
                           esito.message);
    }
    return esito;
}

}  // namespace docprint
