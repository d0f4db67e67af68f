// The table print's two files, each laid out by one line table.
//
// ".Dst" parameter file:
//   1 "Vesione291203"          2-11 the ten settings (line 8 a real)
//  12-15 table font: name, style 0-15, size, colour    16-19 header font   20-23 notes font
//  24-30 CheckBox1..CheckBox7  31 preview zoom  32 max characters (real)  33-38 Booleans
//  39 column order "|"  40 totals "S"/"N"  41 totals rounding "|"  42 print totals
//  43 totals caption  44 caption column (real)  45-51 copies, margins, block space, font
//  change (reals, 0 falls back to 2-11)  52 orientation  53 line colour  54 line spacing text
//  55 keep columns  56 columns "S"/"N"  57 keep title  58 title  59 column spacing (inverted)
//  60 automatic preview  61 automatic e-mail  62-64 bold, red, blue "S"/"N"  65-67 logo
//  Booleans  68-71 logo X1, X2, Y1, Y2 (reals)  72 logo file  73 page number (inverted)
//  74-193 empty  194 end line; then header, final notes, header data and notes data, each
//  block closed by the end line.
// The named configuration ("~16") holds the same values in the order of its own writer, its
// Booleans ticks that only an exact "1" sets.

#include "base/file_parametri.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"
#include "report/lettura_file.h"
#include "report/stampa_griglia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report {

namespace {

using namespace base::righe;
using base::membro;
using base::RigaParametri;
using base::Valore;
using enum base::TipoRiga;
using F = FinestraStampaGriglia;
using I = ImpostazioniStampaGriglia;
using V = ValoriStampaGriglia;
using K = CarattereStampa;

constexpr int kRigheRiservate = 120;
constexpr int kZoomMin = -7;
constexpr int kZoomMax = 10;

/// What a ".Dst" file holds: the settings, the dialog, and the lines that are read into a
/// place of their own before the dialog takes them.
struct FileDst {
    I impostazioni;
    F finestra;
    QString colonne;  // line 56
    QStringList intestazione;
    QStringList note;
};

/// What a "~16" file holds.
struct ConfigurazioneGriglia {
    F finestra;
    QString ordine;          // the saved column order
    QString arrotondamenti;  // the totals' rounding list
    QStringList intestazione;
    QStringList note;
};

QString ordineColonne(const F& finestra)
{
    QString lista;
    const GrigliaTesti& g = finestra.grigliaLavoro;
    for (int c = 0; c < g.colCount(); ++c)
        lista += base::CampoBarra(g.cell(c, 0));
    return lista;
}

QString listaArrotondamenti(const F& finestra)
{
    return ListaArrotondamenti(finestra.arrotondamenti);
}

QString colonneSalvate(const F& finestra)
{
    return finestra.salvaColonne ? finestra.colonneStampate : QString();
}

/// A text the writer computes from the dialog of the file's object X.
template <class X, auto Calcola>
constexpr Valore calcolato()
{
    Valore v;
    v.testoDi = [](const void* o, int) { return Calcola(base::oggetto<X>(o).finestra); };
    return v;
}

/// A line read into one place and written from another.
constexpr RigaParametri letturaScrittura(base::TipoRiga tipo, Valore letta, Valore scritta)
{
    RigaParametri r = riga(tipo, letta);
    r.scrittura = scritta;
    return r;
}

// The four lines of a font.
template <class X, auto Font>
constexpr std::array<RigaParametri, 4> carattere()
{
    return {testo(membro<&X::finestra, Font, &K::nome>()),
            riga(Intero, membro<&X::finestra, Font, &K::stile>()),
            riga(Intero, membro<&X::finestra, Font, &K::dimensione>()),
            riga(Intero, membro<&X::finestra, Font, &K::colore>())};
}

template <class X, auto... M>
constexpr Valore fin()
{
    return membro<&X::finestra, M...>();
}

template <auto... M>
constexpr Valore dst()
{
    return membro<&FileDst::impostazioni, M...>();
}

// The header and notes blocks are taken only when they are kept; the data blocks always.
template <class X>
constexpr std::array<RigaParametri, 5> fineEBlocchi()
{
    RigaParametri intestazione = blocco(membro<&X::intestazione>());
    intestazione.scrittura = fin<X, &F::intestazione>();
    RigaParametri note = blocco(membro<&X::note>());
    note.scrittura = fin<X, &F::note>();
    return {fineDati(kRigheRiservate), intestazione, note, blocco(fin<X, &F::datiIntestazione>()),
            blocco(fin<X, &F::datiNote>())};
}

template <std::size_t... N>
constexpr auto unisci(const std::array<RigaParametri, N>&... parti)
{
    std::array<RigaParametri, (N + ...)> tutte{};
    std::size_t i = 0;
    ((std::copy(parti.begin(), parti.end(), tutte.begin() + std::ptrdiff_t(i)), i += N), ...);
    return tutte;
}

using D = FileDst;

const auto kDst = unisci(
    std::array{
        testo(Valore{}, u"Vesione291203"), riga(Intero, dst<&I::valori, &V::margineSx>()),  // 2
        riga(Intero, dst<&I::valori, &V::margineDx>()),
        riga(Intero, dst<&I::valori, &V::margineSup>()),
        riga(Intero, dst<&I::valori, &V::margineInf>()), riga(Intero, dst<&I::valori, &V::copie>()),
        riga(Intero, dst<&I::valori, &V::coloreLinee>()),
        riga(Reale, dst<&I::valori, &V::interlinea>()),
        riga(Intero, dst<&I::valori, &V::spazioBlocchi>()),
        riga(Intero, dst<&I::valori, &V::variazioneCarattere>()),
        riga(Intero, dst<&I::valori, &V::orientamento>()),  // 11
    },
    carattere<D, &F::carattereTabella>(), carattere<D, &F::carattereIntestazione>(),
    carattere<D, &F::carattereNote>(),
    std::array{
        riga(Bool, fin<D, &F::stampaNote>()),  // 24
        riga(Bool, fin<D, &F::stampaIntestazione>()),
        riga(Bool, fin<D, &F::intestazioneOgniPagina>()),
        riga(Bool, fin<D, &F::bordoIntestazione>()),
        riga(Bool, fin<D, &F::bordoNote>()),
        riga(Bool, fin<D, &F::stampaGriglia>()),
        riga(Bool, fin<D, &F::mediaColonne>()),
        riga(Intero, fin<D, &F::zoomAnteprima>()),
        riga(Reale, fin<D, &F::maxCarColonna>()),
        riga(Bool, fin<D, &F::troncaDati>()),
        riga(Bool, fin<D, &F::eliminaPiede>()),
        riga(Bool, fin<D, &F::salvaIntestazione>()),
        riga(Bool, fin<D, &F::salvaNote>()),
        riga(Bool, fin<D, &F::taglia>()),
        riga(Bool, fin<D, &F::mantieniOrdine>()),
        letturaScrittura(Testo, dst<&I::ordineColonneSalvato>(), calcolato<D, ordineColonne>()),
        letturaScrittura(Testo, dst<&I::colonneTotali>(), fin<D, &F::colonneTotali>()),  // 40
        letturaScrittura(Testo, dst<&I::arrotondamentoTotali>(),
                         calcolato<D, listaArrotondamenti>()),
        riga(Bool, fin<D, &F::stampaTotali>()),
        testo(fin<D, &F::didascaliaTotali>()),
        riga(Reale, fin<D, &F::colonnaDidascalia>()),
        riga(Reale, fin<D, &F::valori, &V::copie>()),  // 45
        riga(Reale, fin<D, &F::valori, &V::margineSx>()),
        riga(Reale, fin<D, &F::valori, &V::margineDx>()),
        riga(Reale, fin<D, &F::valori, &V::margineSup>()),
        riga(Reale, fin<D, &F::valori, &V::margineInf>()),
        riga(Reale, fin<D, &F::valori, &V::spazioBlocchi>()),  // 50
        riga(Reale, fin<D, &F::valori, &V::variazioneCarattere>()),
        riga(Intero, fin<D, &F::valori, &V::orientamento>()),
        riga(Intero, fin<D, &F::valori, &V::coloreLinee>()),
        testo(fin<D, &F::interlineaTesto>()),
        riga(Bool, fin<D, &F::salvaColonne>()),  // 55
        letturaScrittura(Testo, membro<&D::colonne>(), calcolato<D, colonneSalvate>()),
        riga(Bool, fin<D, &F::salvaTitolo>()),
        letturaScrittura(Testo, dst<&I::titoloSalvato>(), fin<D, &F::titolo>()),
        riga(BoolNeg, fin<D, &F::spaziaColonne>()),
        riga(Bool, fin<D, &F::anteprimaAutomatica>()),  // 60
        riga(Bool, fin<D, &F::emailAutomatica>()),
        letturaScrittura(Testo, dst<&I::colonneGrassetto>(), fin<D, &F::colonneGrassetto>()),
        letturaScrittura(Testo, dst<&I::colonneRosso>(), fin<D, &F::colonneRosso>()),
        letturaScrittura(Testo, dst<&I::colonneBlu>(), fin<D, &F::colonneBlu>()),
        riga(Bool, fin<D, &F::logoInserire>()),  // 65
        riga(Bool, fin<D, &F::logoCentraX>()),
        riga(Bool, fin<D, &F::logoCentraY>()),
        riga(Reale, fin<D, &F::logoX1>()),
        riga(Reale, fin<D, &F::logoX2>()),
        riga(Reale, fin<D, &F::logoY1>()),  // 70
        riga(Reale, fin<D, &F::logoY2>()),
        testo(fin<D, &F::logoFile>()),
        riga(BoolNeg, fin<D, &F::stampaNumeroPagina>()),
    },
    fineEBlocchi<D>());

using C = ConfigurazioneGriglia;

const auto kConfigurazione = unisci(
    std::array{
        riga(Uno, fin<C, &F::modificaPrimaRigaColonna>()),  // 1
        riga(Uno, fin<C, &F::stampaNote>()),
        riga(Uno, fin<C, &F::stampaIntestazione>()),
        riga(Uno, fin<C, &F::intestazioneOgniPagina>()),
        riga(Uno, fin<C, &F::bordoIntestazione>()),  // 5
        riga(Uno, fin<C, &F::bordoNote>()),
        riga(Uno, fin<C, &F::stampaGriglia>()),
        riga(Uno, fin<C, &F::mediaColonne>()),
        testo(fin<C, &F::colonneStampate>()),
        testo(fin<C, &F::interlineaTesto>()),  // 10
        testo(fin<C, &F::titolo>()),
        riga(Intero, fin<C, &F::valori, &V::coloreLinee>()),
        riga(Intero, fin<C, &F::prossimaStampa>()),
        riga(Intero, fin<C, &F::valori, &V::orientamento>()),
        riga(Reale, fin<C, &F::maxCarColonna>()),  // 15
        riga(Reale, fin<C, &F::valori, &V::copie>()),
        riga(Reale, fin<C, &F::valori, &V::margineSx>()),
        riga(Reale, fin<C, &F::valori, &V::margineDx>()),
        riga(Reale, fin<C, &F::valori, &V::margineSup>()),
        riga(Reale, fin<C, &F::valori, &V::margineInf>()),  // 20
        riga(Reale, fin<C, &F::valori, &V::spazioBlocchi>()),
        riga(Reale, fin<C, &F::valori, &V::variazioneCarattere>()),
        riga(Cifre, fin<C, &F::zoomAnteprima>()),
    },
    carattere<C, &F::carattereTabella>(), carattere<C, &F::carattereIntestazione>(),
    carattere<C, &F::carattereNote>(),
    std::array{
        riga(Uno, fin<C, &F::troncaDati>()),  // 36
        riga(Uno, fin<C, &F::eliminaPiede>()),
        riga(Uno, fin<C, &F::salvaIntestazione>()),
        riga(Uno, fin<C, &F::salvaNote>()),
        riga(Uno, fin<C, &F::taglia>()),  // 40
        riga(Uno, fin<C, &F::mantieniOrdine>()),
        letturaScrittura(Testo, membro<&C::ordine>(), calcolato<C, ordineColonne>()),
        riga(Uno, fin<C, &F::stampaTotali>()),
        testo(fin<C, &F::didascaliaTotali>()),
        riga(Reale, fin<C, &F::colonnaDidascalia>()),  // 45
        testo(fin<C, &F::colonneTotali>()),
        letturaScrittura(Testo, membro<&C::arrotondamenti>(), calcolato<C, listaArrotondamenti>()),
        riga(Uno, fin<C, &F::salvaTitolo>()),
        riga(Uno, fin<C, &F::spaziaColonne>()),
        riga(Uno, fin<C, &F::anteprimaAutomatica>()),  // 50
        riga(Uno, fin<C, &F::emailAutomatica>()),
        testo(fin<C, &F::colonneGrassetto>()),
        testo(fin<C, &F::colonneRosso>()),
        testo(fin<C, &F::colonneBlu>()),
        riga(Uno, fin<C, &F::logoInserire>()),  // 55
        riga(Uno, fin<C, &F::logoCentraX>()),
        riga(Uno, fin<C, &F::logoCentraY>()),
        riga(Reale, fin<C, &F::logoX1>()),
        riga(Reale, fin<C, &F::logoX2>()),
        riga(Reale, fin<C, &F::logoY1>()),  // 60
        riga(Reale, fin<C, &F::logoY2>()),
        testo(fin<C, &F::logoFile>()),
        riga(UnoNeg, fin<C, &F::stampaNumeroPagina>()),
    },
    fineEBlocchi<C>());

// A font as read: an empty name is Arial, the style keeps its four bits, and a size of 0 or
// less (a file ending before its font lines) takes the default size, never 1-point type.
void ripara(CarattereStampa& c)
{
    if (c.nome.isEmpty())
        c.nome = u"Arial"_s;
    if (c.dimensione <= 0)
        c.dimensione = CarattereStampa{}.dimensione;
    c.stile = base::StileFontIntero(base::StileFontDaIntero(c.stile));
}

// The font, zoom and block repairs of both files.
void riparaFinestra(F& w, QStringList& intestazione, QStringList& note)
{
    for (CarattereStampa* c : {&w.carattereTabella, &w.carattereIntestazione, &w.carattereNote})
        ripara(*c);
    w.zoomAnteprima = std::clamp(w.zoomAnteprima, kZoomMin, kZoomMax);
    if (w.salvaIntestazione)
        w.intestazione = std::move(intestazione);
    if (w.salvaNote)
        w.note = std::move(note);
}

// The whole-file save of both formats: logged and shown on failure, old file kept.
platform::Result salva(const QString& percorso, const QByteArray& bytes, const QString& etichetta)
{
    const QString reale = platform::findExistingPath(percorso);
    platform::Result r = platform::writeWholeFile(reale, bytes);
    if (!r.ok) {
        const int codice = QFileInfo(reale).absoluteDir().exists() ? 112 : 3;
        (void)base::ControllaIOScrittura(etichetta, codice);
        base::MostraErrore(u"Nel salvataggio "_s + percorso);
    }
    return r;
}

// Reads the whole file; false (logged under etichetta) when it cannot be opened or read.
// A file with no line of data is never a parameter file (it is what a cut-short copy
// leaves): it counts as not read, so that it empties no setting.
bool leggiFile(const QString& percorso, const QString& etichetta, QStringList& righe)
{
    QFile f(platform::findExistingPath(percorso));
    const int codice = base::openWithIoCode(f, QIODevice::ReadOnly);
    if (!base::ControllaIOLettura(etichetta, codice))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        (void)base::ControllaIOLettura(etichetta, 31);
        return false;
    }
    righe = platform::splitCp1252Lines(bytes);
    return !std::all_of(righe.cbegin(), righe.cend(),
                        [](const QString& riga) { return base::StringaVuota(riga); });
}

}  // namespace

std::span<const base::RigaParametri> tabellaDatiSt()
{
    return kDst;
}

std::span<const base::RigaParametri> tabellaConfigurazioneStampa()
{
    return kConfigurazione;
}

void LoadDatiSt(const QString& percorso, ImpostazioniStampaGriglia& impostazioni,
                ChiamataStampaGriglia& chiamata, FinestraStampaGriglia& finestra)
{
    ParametriInFinestra(impostazioni, finestra);
    if (percorso.trimmed().isEmpty())
        return;
    QStringList righe;
    bool errati = false;
    if (leggiFile(percorso, u"LoadDatiSt >>> "_s + percorso, righe)) {
        base::LettoreParametri f(std::move(righe));
        FileDst d{impostazioni, finestra, {}, {}, {}};
        base::LeggiRighe(f, kDst, d);
        errati = f.datiErrati();
        F& w = d.finestra;
        const V& v = d.impostazioni.valori;
        riparaFinestra(w, d.intestazione, d.note);
        // 45-53: a 0 takes the setting of lines 2-11.
        for (auto m : {&V::copie, &V::margineSx, &V::margineDx, &V::margineSup, &V::margineInf,
                       &V::spazioBlocchi, &V::variazioneCarattere, &V::orientamento}) {
            if (w.valori.*m == 0)
                w.valori.*m = v.*m;
        }
        if (w.valori.coloreLinee == 0)
            w.valori.coloreLinee = v.coloreLinee;
        if (w.interlineaTesto.isEmpty())
            w.interlineaTesto = base::FormattaNumero(12, false, v.interlinea);
        double interlinea = 0;
        w.valori.interlinea =
            base::TestoInNumeroSoloCifre(w.interlineaTesto, interlinea, 12) && interlinea > 0
                ? interlinea
                : v.interlinea;
        if (w.salvaColonne)
            chiamata.colonne = d.colonne;
        if (w.salvaTitolo)
            w.titolo = d.impostazioni.titoloSalvato;
        impostazioni = std::move(d.impostazioni);
        finestra = std::move(d.finestra);
    }
    base::SegnalaDatiErrati(errati, percorso);
    if (finestra.didascaliaTotali.isEmpty())
        finestra.didascaliaTotali = u"Totali"_s;
}

void LoadDatiSt(const QString& percorso, ImpostazioniStampaGriglia& impostazioni,
                FinestraStampaGriglia& finestra)
{
    ChiamataStampaGriglia scarto;
    LoadDatiSt(percorso, impostazioni, scarto, finestra);
}

platform::Result SaveDatiSt(const QString& percorso, const ImpostazioniStampaGriglia& impostazioni,
                            const FinestraStampaGriglia& finestra)
{
    if (percorso.trimmed().isEmpty())
        return platform::Result::success();
    const FileDst d{impostazioni, finestra, {}, {}, {}};
    return salva(percorso, base::BytesTabella(kDst, d), u"SaveDatiSt"_s);
}

platform::Result SalvaConfigurazioneStampa(const QString& percorso,
                                           const FinestraStampaGriglia& finestra)
{
    if (percorso.trimmed().isEmpty())
        return platform::Result::success();
    const ConfigurazioneGriglia c{finestra, {}, {}, {}, {}};
    return salva(percorso, base::BytesTabella(kConfigurazione, c), u"SalvaIn"_s);
}

bool CaricaConfigurazioneStampa(const QString& percorso, ImpostazioniStampaGriglia& impostazioni,
                                FinestraStampaGriglia& finestra)
{
    if (percorso.trimmed().isEmpty())
        return false;
    QStringList righe;
    const EsitoLetturaFile esito = LeggiRigheFile(percorso, righe);
    // The read check logs the load: the start log names it, a failure leaves its error line.
    const bool aperto = esito.stato == LetturaFile::Letto || esito.stato == LetturaFile::Vuoto;
    (void)base::ControllaIOLettura(u"CaricaDa >>> "_s + percorso,
                                   aperto ? 0 : base::codiceIoDaErrno(0, esito.file));
    if (esito.stato != LetturaFile::Letto) {
        SegnalaLetturaFile(esito, u"le impostazioni restano com'erano"_s);
        return false;
    }
    base::LettoreParametri f(std::move(righe));
    ConfigurazioneGriglia c{finestra, {}, {}, {}, {}};
    base::LeggiRighe(f, kConfigurazione, c);
    F& w = c.finestra;
    const int n = w.grigliaLavoro.colCount();
    riparaFinestra(w, c.intestazione, c.note);
    w.colonneStampate = SpunteColonne(w.colonneStampate, n, true);
    w.prossimaStampa = w.prossimaStampa == 1 ? 1 : 0;
    w.valori.orientamento = w.valori.orientamento == 1 ? 1 : 0;
    impostazioni.ordineColonneSalvato = c.ordine;
    w.colonneTotali = SpunteColonne(w.colonneTotali, n, false);
    impostazioni.arrotondamentoTotali = c.arrotondamenti;
    w.arrotondamenti = CodiciArrotondamento(c.arrotondamenti, n);
    for (QString* s : {&w.colonneGrassetto, &w.colonneRosso, &w.colonneBlu})
        *s = SpunteColonne(*s, n, false);
    double interlinea = 0;
    if (base::TestoInNumeroSoloCifre(w.interlineaTesto, interlinea, 12) && interlinea > 0)
        w.valori.interlinea = interlinea;
    finestra = std::move(w);
    base::SegnalaDatiErrati(f.datiErrati(), percorso);
    if (finestra.didascaliaTotali.isEmpty())
        finestra.didascaliaTotali = u"Totali"_s;
    return true;
}

bool CaricaConfigurazioneStampa(const QString& percorso, FinestraStampaGriglia& finestra)
{
    ImpostazioniStampaGriglia scarto;
    return CaricaConfigurazioneStampa(percorso, scarto, finestra);
}

}  // namespace report
