#include "report/stampa_griglia.h"

#include "base/file_parametri.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace report {

namespace {

const QString kVersione = u"Vesione291203"_s;
constexpr int kRigheRiservate = 120;
constexpr int kMaxRigheBlocco = 300;
constexpr int kZoomMin = -7;
constexpr int kZoomMax = 10;

QString fine()
{
    return QString::fromUtf16(FineParametriStampa);
}

// ".Dst" parameter file, one value per line (Windows-1252, CR LF):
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
// The named configuration ("~16") holds the same values in the order of its own writer.

CarattereStampa leggiCarattere(base::LettoreParametri& f)
{
    CarattereStampa c;
    c.nome = f.LeggiTesto();
    if (c.nome.isEmpty())
        c.nome = u"Arial"_s;
    c.stile = base::StileFontIntero(base::StileFontDaIntero(f.LeggiIntero()));
    c.dimensione = f.LeggiIntero();
    c.colore = quint32(f.LeggiIntero());
    return c;
}

void scriviCarattere(base::ScrittoreParametri& w, const CarattereStampa& c)
{
    w.ScriviTesto(c.nome);
    w.ScriviIntero(c.stile);
    w.ScriviIntero(c.dimensione);
    w.ScriviIntero(int(c.colore));
}

// Lines up to the end line (not kept) or 300 lines; a block of blank lines is empty. The
// end of the file also ends the block, so a cut-short file adds no made-up blank lines.
QStringList leggiBlocco(base::LettoreParametri& f)
{
    QStringList righe;
    const QString chiusura = fine();
    for (int n = 0; n < kMaxRigheBlocco && f.posizione() < f.righe().size(); ++n) {
        QString riga = f.LeggiTesto();
        if (riga == chiusura)
            break;
        righe.append(std::move(riga));
    }
    if (std::all_of(righe.cbegin(), righe.cend(),
                    [](const QString& r) { return r.trimmed().isEmpty(); }))
        righe.clear();
    return righe;
}

// After the end line: the four text blocks, the header and the notes only when kept.
void leggiBlocchi(base::LettoreParametri& f, FinestraStampaGriglia& w)
{
    f.SaltaAFineDati();
    QStringList intestazione = leggiBlocco(f);
    QStringList note = leggiBlocco(f);
    if (w.salvaIntestazione)
        w.intestazione = std::move(intestazione);
    if (w.salvaNote)
        w.note = std::move(note);
    w.datiIntestazione = leggiBlocco(f);
    w.datiNote = leggiBlocco(f);
}

void scriviBlocco(base::ScrittoreParametri& w, const QStringList& righe)
{
    for (const QString& r : righe)
        w.ScriviTesto(r);
    w.scriviRiga(fine());
}

QString ordineColonne(const FinestraStampaGriglia& finestra)
{
    QString lista;
    const GrigliaTesti& g = finestra.grigliaLavoro;
    for (int c = 0; c < g.colCount(); ++c)
        lista += base::CampoBarra(g.cell(c, 0));
    return lista;
}

QString listaArrotondamenti(const FinestraStampaGriglia& finestra)
{
    QString lista;
    for (int codice : finestra.arrotondamenti)
        lista += base::CampoBarra(QString::number(codice));
    return lista;
}

std::vector<int> codiciArrotondamento(QString lista, int colonne)
{
    std::vector<int> codici;
    for (int i = 0; i < colonne; ++i)
        codici.push_back(base::EstraiCampoBarraIntero(lista));
    return codici;
}

int colonneChiamante(const FinestraStampaGriglia& finestra)
{
    return finestra.grigliaLavoro.colCount();
}

// The whole-file save of both formats: logged and shown on failure, old file kept.
platform::Result salvaRighe(const QString& percorso, const base::ScrittoreParametri& w,
                            const QString& etichetta)
{
    const QString reale = platform::findExistingPath(percorso);
    platform::Result r = platform::writeWholeFile(reale, platform::joinCp1252Lines(w.righe()));
    if (!r.ok) {
        const int codice = QFileInfo(reale).absoluteDir().exists() ? 112 : 3;
        (void)base::ControllaIOScrittura(etichetta, codice);
        base::MostraErrore(u"Nel salvataggio "_s + percorso);
    }
    return r;
}

// Reads the whole file; false (logged under etichetta) when it cannot be opened or read.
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
    return true;
}

// A real of the named configuration as an integer control: rounded, and held within the
// integer range (a huge or broken number must not overflow).
int interoDaReale(double x)
{
    if (!std::isfinite(x))
        return 0;
    constexpr double minimo = std::numeric_limits<int>::min();
    constexpr double massimo = std::numeric_limits<int>::max();
    return int(std::clamp(std::nearbyint(x), minimo, massimo));
}

// The named configuration's Booleans: exactly "1" is true.
bool leggiUno(base::LettoreParametri& f)
{
    return f.LeggiTesto() == u"1"_s;
}

int riempiRighe(const Griglia& griglia)
{
    for (int r = griglia.rowCount() - 1; r >= 1; --r) {
        for (int c = 1; c < griglia.colCount(); ++c) {
            if (!griglia.cell(c, r).isEmpty())
                return r;
        }
    }
    return 0;
}

}  // namespace

StatoStampaGriglia& statoStampaGriglia()
{
    static const platform::StateReset reset{[] { statoStampaGriglia() = {}; }};
    static StatoStampaGriglia s;
    return s;
}

int ColonnaSorgente(const FinestraStampaGriglia& finestra, int colonna)
{
    if (!finestra.colonneSpostate)
        return colonna;
    return base::TestoInIntero(finestra.grigliaLavoro.cell(colonna, 0));
}

void ParametriInFinestra(const ImpostazioniStampaGriglia& impostazioni,
                         FinestraStampaGriglia& finestra)
{
    finestra.valori = impostazioni.valori;
    finestra.interlineaTesto = base::FormattaNumero(12, false, impostazioni.valori.interlinea);
}

bool ParametriDaFinestra(const FinestraStampaGriglia& finestra,
                         ImpostazioniStampaGriglia& impostazioni, ChiamataStampaGriglia& chiamata)
{
    const double interlineaPrima = impostazioni.valori.interlinea;
    impostazioni.valori = finestra.valori;
    double interlinea = 0;
    const bool ok = base::TestoInNumeroOk(finestra.interlineaTesto, interlinea, 12);
    impostazioni.valori.interlinea = ok ? interlinea : interlineaPrima;
    chiamata.colonne = finestra.colonneStampate;
    impostazioni.colonneTotali = finestra.colonneTotali;
    impostazioni.colonneGrassetto = finestra.colonneGrassetto;
    impostazioni.colonneRosso = finestra.colonneRosso;
    impostazioni.colonneBlu = finestra.colonneBlu;
    return ok;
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
        FinestraStampaGriglia& w = finestra;
        ValoriStampaGriglia& v = impostazioni.valori;
        (void)f.LeggiTesto();
        v.margineSx = f.LeggiIntero();
        v.margineDx = f.LeggiIntero();
        v.margineSup = f.LeggiIntero();
        v.margineInf = f.LeggiIntero();
        v.copie = f.LeggiIntero();
        v.coloreLinee = quint32(f.LeggiIntero());
        v.interlinea = f.LeggiReale();
        v.spazioBlocchi = f.LeggiIntero();
        v.variazioneCarattere = f.LeggiIntero();
        v.orientamento = f.LeggiIntero();
        w.carattereTabella = leggiCarattere(f);
        w.carattereIntestazione = leggiCarattere(f);
        w.carattereNote = leggiCarattere(f);
        w.stampaNote = f.LeggiBool();
        w.stampaIntestazione = f.LeggiBool();
        w.intestazioneOgniPagina = f.LeggiBool();
        w.bordoIntestazione = f.LeggiBool();
        w.bordoNote = f.LeggiBool();
        w.stampaGriglia = f.LeggiBool();
        w.mediaColonne = f.LeggiBool();
        w.zoomAnteprima = std::clamp(f.LeggiIntero(), kZoomMin, kZoomMax);
        w.maxCarColonna = f.LeggiIntero();
        w.troncaDati = f.LeggiBool();
        w.eliminaPiede = f.LeggiBool();
        w.salvaIntestazione = f.LeggiBool();
        w.salvaNote = f.LeggiBool();
        w.taglia = f.LeggiBool();
        w.mantieniOrdine = f.LeggiBool();
        impostazioni.ordineColonneSalvato = f.LeggiTesto();
        impostazioni.colonneTotali = f.LeggiTesto();
        impostazioni.arrotondamentoTotali = f.LeggiTesto();
        w.stampaTotali = f.LeggiBool();
        w.didascaliaTotali = f.LeggiTesto();
        w.colonnaDidascalia = f.LeggiIntero();
        // 45-54: the controls; a 0 (or an empty spacing) takes the setting of lines 2-11.
        auto oppure = [](int letto, int riserva) { return letto == 0 ? riserva : letto; };
        w.valori.copie = oppure(f.LeggiIntero(), v.copie);
        w.valori.margineSx = oppure(f.LeggiIntero(), v.margineSx);
        w.valori.margineDx = oppure(f.LeggiIntero(), v.margineDx);
        w.valori.margineSup = oppure(f.LeggiIntero(), v.margineSup);
        w.valori.margineInf = oppure(f.LeggiIntero(), v.margineInf);
        w.valori.spazioBlocchi = oppure(f.LeggiIntero(), v.spazioBlocchi);
        w.valori.variazioneCarattere = oppure(f.LeggiIntero(), v.variazioneCarattere);
        w.valori.orientamento = oppure(f.LeggiIntero(), v.orientamento);
        w.valori.coloreLinee = quint32(oppure(f.LeggiIntero(), int(v.coloreLinee)));
        w.interlineaTesto = f.LeggiTesto();
        if (w.interlineaTesto.isEmpty())
            w.interlineaTesto = base::FormattaNumero(12, false, v.interlinea);
        double interlinea = 0;
        w.valori.interlinea =
            base::TestoInNumeroOk(w.interlineaTesto, interlinea, 12) ? interlinea : v.interlinea;
        w.salvaColonne = f.LeggiBool();
        const QString colonne = f.LeggiTesto();
        if (w.salvaColonne)
            chiamata.colonne = colonne;
        w.salvaTitolo = f.LeggiBool();
        impostazioni.titoloSalvato = f.LeggiTesto();
        w.spaziaColonne = f.LeggiBoolNeg();
        w.anteprimaAutomatica = f.LeggiBool();
        w.emailAutomatica = f.LeggiBool();
        impostazioni.colonneGrassetto = f.LeggiTesto();
        impostazioni.colonneRosso = f.LeggiTesto();
        impostazioni.colonneBlu = f.LeggiTesto();
        w.logoInserire = f.LeggiBool();
        w.logoCentraX = f.LeggiBool();
        w.logoCentraY = f.LeggiBool();
        w.logoX1 = f.LeggiReale();
        w.logoX2 = f.LeggiReale();
        w.logoY1 = f.LeggiReale();
        w.logoY2 = f.LeggiReale();
        w.logoFile = f.LeggiTesto();
        w.stampaNumeroPagina = f.LeggiBoolNeg();
        leggiBlocchi(f, w);
        if (w.salvaTitolo)
            w.titolo = impostazioni.titoloSalvato;
        errati = f.datiErrati();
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
    const FinestraStampaGriglia& w = finestra;
    const ValoriStampaGriglia& v = impostazioni.valori;
    base::ScrittoreParametri f;
    f.scriviRiga(kVersione);
    f.ScriviIntero(v.margineSx);
    f.ScriviIntero(v.margineDx);
    f.ScriviIntero(v.margineSup);
    f.ScriviIntero(v.margineInf);
    f.ScriviIntero(v.copie);
    f.ScriviIntero(int(v.coloreLinee));
    f.ScriviReale(v.interlinea);
    f.ScriviIntero(v.spazioBlocchi);
    f.ScriviIntero(v.variazioneCarattere);
    f.ScriviIntero(v.orientamento);
    scriviCarattere(f, w.carattereTabella);
    scriviCarattere(f, w.carattereIntestazione);
    scriviCarattere(f, w.carattereNote);
    f.ScriviBool(w.stampaNote);
    f.ScriviBool(w.stampaIntestazione);
    f.ScriviBool(w.intestazioneOgniPagina);
    f.ScriviBool(w.bordoIntestazione);
    f.ScriviBool(w.bordoNote);
    f.ScriviBool(w.stampaGriglia);
    f.ScriviBool(w.mediaColonne);
    f.ScriviIntero(w.zoomAnteprima);
    f.ScriviReale(w.maxCarColonna);
    f.ScriviBool(w.troncaDati);
    f.ScriviBool(w.eliminaPiede);
    f.ScriviBool(w.salvaIntestazione);
    f.ScriviBool(w.salvaNote);
    f.ScriviBool(w.taglia);
    f.ScriviBool(w.mantieniOrdine);
    f.ScriviTesto(ordineColonne(w));
    f.ScriviTesto(w.colonneTotali);
    f.ScriviTesto(listaArrotondamenti(w));
    f.ScriviBool(w.stampaTotali);
    f.ScriviTesto(w.didascaliaTotali);
    f.ScriviReale(w.colonnaDidascalia);
    f.ScriviReale(w.valori.copie);
    f.ScriviReale(w.valori.margineSx);
    f.ScriviReale(w.valori.margineDx);
    f.ScriviReale(w.valori.margineSup);
    f.ScriviReale(w.valori.margineInf);
    f.ScriviReale(w.valori.spazioBlocchi);
    f.ScriviReale(w.valori.variazioneCarattere);
    f.ScriviIntero(w.valori.orientamento);
    f.ScriviIntero(int(w.valori.coloreLinee));
    f.ScriviTesto(w.interlineaTesto);
    f.ScriviBool(w.salvaColonne);
    f.ScriviTesto(w.salvaColonne ? w.colonneStampate : QString());
    f.ScriviBool(w.salvaTitolo);
    f.ScriviTesto(w.titolo);
    f.ScriviBoolNeg(w.spaziaColonne);
    f.ScriviBool(w.anteprimaAutomatica);
    f.ScriviBool(w.emailAutomatica);
    f.ScriviTesto(w.colonneGrassetto);
    f.ScriviTesto(w.colonneRosso);
    f.ScriviTesto(w.colonneBlu);
    f.ScriviBool(w.logoInserire);
    f.ScriviBool(w.logoCentraX);
    f.ScriviBool(w.logoCentraY);
    f.ScriviReale(w.logoX1);
    f.ScriviReale(w.logoX2);
    f.ScriviReale(w.logoY1);
    f.ScriviReale(w.logoY2);
    f.ScriviTesto(w.logoFile);
    f.ScriviBoolNeg(w.stampaNumeroPagina);
    f.ScriviFineDati(kRigheRiservate);
    scriviBlocco(f, w.intestazione);
    scriviBlocco(f, w.note);
    scriviBlocco(f, w.datiIntestazione);
    scriviBlocco(f, w.datiNote);
    return salvaRighe(percorso, f, u"SaveDatiSt"_s);
}

platform::Result SalvaConfigurazioneStampa(const QString& percorso,
                                           const FinestraStampaGriglia& finestra)
{
    if (percorso.trimmed().isEmpty())
        return platform::Result::success();
    const FinestraStampaGriglia& w = finestra;
    base::ScrittoreParametri f;
    f.ScriviBool(w.modificaPrimaRigaColonna);
    for (bool b : {w.stampaNote, w.stampaIntestazione, w.intestazioneOgniPagina,
                   w.bordoIntestazione, w.bordoNote, w.stampaGriglia, w.mediaColonne})
        f.ScriviBool(b);
    f.ScriviTesto(w.colonneStampate);
    f.ScriviTesto(w.interlineaTesto);
    f.ScriviTesto(w.titolo);
    f.ScriviIntero(int(w.valori.coloreLinee));
    f.ScriviIntero(w.prossimaStampa);
    f.ScriviIntero(w.valori.orientamento);
    for (int n : {w.maxCarColonna, w.valori.copie, w.valori.margineSx, w.valori.margineDx,
                  w.valori.margineSup, w.valori.margineInf, w.valori.spazioBlocchi,
                  w.valori.variazioneCarattere})
        f.ScriviReale(n);
    f.scriviRiga(QString::number(w.zoomAnteprima));
    scriviCarattere(f, w.carattereTabella);
    scriviCarattere(f, w.carattereIntestazione);
    scriviCarattere(f, w.carattereNote);
    for (bool b : {w.troncaDati, w.eliminaPiede, w.salvaIntestazione, w.salvaNote, w.taglia,
                   w.mantieniOrdine})
        f.ScriviBool(b);
    f.ScriviTesto(ordineColonne(w));
    f.ScriviBool(w.stampaTotali);
    f.ScriviTesto(w.didascaliaTotali);
    f.ScriviReale(w.colonnaDidascalia);
    f.ScriviTesto(w.colonneTotali);
    f.ScriviTesto(listaArrotondamenti(w));
    for (bool b : {w.salvaTitolo, w.spaziaColonne, w.anteprimaAutomatica, w.emailAutomatica})
        f.ScriviBool(b);
    f.ScriviTesto(w.colonneGrassetto);
    f.ScriviTesto(w.colonneRosso);
    f.ScriviTesto(w.colonneBlu);
    for (bool b : {w.logoInserire, w.logoCentraX, w.logoCentraY})
        f.ScriviBool(b);
    for (double x : {w.logoX1, w.logoX2, w.logoY1, w.logoY2})
        f.ScriviReale(x);
    f.ScriviTesto(w.logoFile);
    f.ScriviBoolNeg(w.stampaNumeroPagina);
    f.ScriviFineDati(kRigheRiservate);
    scriviBlocco(f, w.intestazione);
    scriviBlocco(f, w.note);
    scriviBlocco(f, w.datiIntestazione);
    scriviBlocco(f, w.datiNote);
    return salvaRighe(percorso, f, u"SalvaIn"_s);
}

void CaricaConfigurazioneStampa(const QString& percorso, ImpostazioniStampaGriglia& impostazioni,
                                FinestraStampaGriglia& finestra)
{
    if (percorso.trimmed().isEmpty())
        return;
    QStringList righe;
    if (!leggiFile(percorso, u"CaricaDa >>> "_s + percorso, righe))
        return;
    base::LettoreParametri f(std::move(righe));
    FinestraStampaGriglia& w = finestra;
    const int n = colonneChiamante(w);
    w.modificaPrimaRigaColonna = leggiUno(f);
    for (bool* b : {&w.stampaNote, &w.stampaIntestazione, &w.intestazioneOgniPagina,
                    &w.bordoIntestazione, &w.bordoNote, &w.stampaGriglia, &w.mediaColonne})
        *b = leggiUno(f);
    w.colonneStampate = SpunteColonne(f.LeggiTesto(), n, true);
    w.interlineaTesto = f.LeggiTesto();
    w.titolo = f.LeggiTesto();
    w.valori.coloreLinee = quint32(f.LeggiIntero());
    w.prossimaStampa = f.LeggiIntero() == 1 ? 1 : 0;
    w.valori.orientamento = f.LeggiIntero() == 1 ? 1 : 0;
    for (int* x : {&w.maxCarColonna, &w.valori.copie, &w.valori.margineSx, &w.valori.margineDx,
                   &w.valori.margineSup, &w.valori.margineInf, &w.valori.spazioBlocchi,
                   &w.valori.variazioneCarattere})
        *x = interoDaReale(f.LeggiReale());
    w.zoomAnteprima = std::clamp(f.LeggiIntero(), kZoomMin, kZoomMax);
    w.carattereTabella = leggiCarattere(f);
    w.carattereIntestazione = leggiCarattere(f);
    w.carattereNote = leggiCarattere(f);
    for (bool* b : {&w.troncaDati, &w.eliminaPiede, &w.salvaIntestazione, &w.salvaNote, &w.taglia,
                    &w.mantieniOrdine})
        *b = leggiUno(f);
    impostazioni.ordineColonneSalvato = f.LeggiTesto();
    w.stampaTotali = leggiUno(f);
    w.didascaliaTotali = f.LeggiTesto();
    w.colonnaDidascalia = interoDaReale(f.LeggiReale());
    w.colonneTotali = SpunteColonne(f.LeggiTesto(), n, false);
    impostazioni.arrotondamentoTotali = f.LeggiTesto();
    w.arrotondamenti = codiciArrotondamento(impostazioni.arrotondamentoTotali, n);
    for (bool* b : {&w.salvaTitolo, &w.spaziaColonne, &w.anteprimaAutomatica, &w.emailAutomatica})
        *b = leggiUno(f);
    w.colonneGrassetto = SpunteColonne(f.LeggiTesto(), n, false);
    w.colonneRosso = SpunteColonne(f.LeggiTesto(), n, false);
    w.colonneBlu = SpunteColonne(f.LeggiTesto(), n, false);
    for (bool* b : {&w.logoInserire, &w.logoCentraX, &w.logoCentraY})
        *b = leggiUno(f);
    for (double* x : {&w.logoX1, &w.logoX2, &w.logoY1, &w.logoY2})
        *x = f.LeggiReale();
    w.logoFile = f.LeggiTesto();
    w.stampaNumeroPagina = f.LeggiTesto() != u"1"_s;
    leggiBlocchi(f, w);
    double interlinea = 0;
    if (base::TestoInNumeroOk(w.interlineaTesto, interlinea, 12))
        w.valori.interlinea = interlinea;
    base::SegnalaDatiErrati(f.datiErrati(), percorso);
    if (w.didascaliaTotali.isEmpty())
        w.didascaliaTotali = u"Totali"_s;
}

void CaricaConfigurazioneStampa(const QString& percorso, FinestraStampaGriglia& finestra)
{
    ImpostazioniStampaGriglia scarto;
    CaricaConfigurazioneStampa(percorso, scarto, finestra);
}

QString SpunteColonne(const QString& flag, int colonne, bool predefinito)
{
    QString s;
    for (int i = 0; i < colonne; ++i) {
        const bool si =
            predefinito ? base::FlagSiInPosizioneDef(flag, i) : base::FlagSiInPosizione(flag, i);
        s += si ? u'S' : u'N';
    }
    return s;
}

void RiempiColonneFinestra(const ImpostazioniStampaGriglia& impostazioni,
                           const QString& colonneChiamata, FinestraStampaGriglia& finestra)
{
    const int n = colonneChiamante(finestra);
    finestra.colonneStampate = SpunteColonne(colonneChiamata, n, true);
    finestra.colonneTotali = SpunteColonne(impostazioni.colonneTotali, n, false);
    finestra.colonneGrassetto = SpunteColonne(impostazioni.colonneGrassetto, n, false);
    finestra.colonneRosso = SpunteColonne(impostazioni.colonneRosso, n, false);
    finestra.colonneBlu = SpunteColonne(impostazioni.colonneBlu, n, false);
    finestra.arrotondamenti = codiciArrotondamento(impostazioni.arrotondamentoTotali, n);
}

void PreparaStampaGriglia(const Griglia& griglia, const ArgomentiStampaGriglia& a,
                          StatoStampaGriglia& stato)
{
    FinestraStampaGriglia& w = stato.finestra;
    ChiamataStampaGriglia& c = stato.chiamata;
    stato.richiesta = {};
    w.colonneSpostate = false;

    c.nomePdf = base::SoloCaratteriNome(a.nomePdf);
    if (c.nomePdf.trimmed().isEmpty() && a.pdfDiretto)
        c.nomePdf = base::SoloCaratteriNome(
            u"Pdf-"_s + QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_s));
    c.pdfDiretto = a.pdfDiretto;
    const QString nomeSet = a.nomeParametri.trimmed().isEmpty() ? u"Default"_s : a.nomeParametri;
    // The extension comes with its dot: the routine joins it as given.
    c.fileParametri = base::NomeFileSysUtente(nomeSet, u".Dst"_s);
    c.ultimaRiga = a.ultimaRiga;
    c.rigaSeparatore = a.rigaSeparatore;
    c.sinistra = a.sinistra;
    c.destra = a.destra;
    c.centrate = a.centrate;
    c.allineamentoEsteso = a.allineamentoEsteso;
    c.colonne = a.colonne.isEmpty() ? QString::fromUtf16(ColonneDefault) : a.colonne;

    w.intestazione.clear();
    w.datiIntestazione.clear();
    w.note.clear();
    w.datiNote.clear();

    LoadDatiSt(c.fileParametri, stato.impostazioni, c, w);
    // The caller's header and notes codes win over what the file keeps.
    if (a.codiceIntestazione != 3)
        w.stampaIntestazione = a.codiceIntestazione == 2;
    if (a.codiceNote != 3)
        w.stampaNote = a.codiceNote == 2;
    if (a.orientamento == 0 || a.orientamento == 1)
        w.valori.orientamento = a.orientamento;

    stato.impostazioni.titoloDefault = base::TogliPrefissoTitolo(a.titolo);
    w.titolo = w.salvaTitolo ? stato.impostazioni.titoloSalvato : stato.impostazioni.titoloDefault;

    auto note = [](QChar n, QStringList& box) {
        QStringList righe;
        if (platform::readTextLines(base::PercorsoNoteStGraf(n), righe).ok)
            box = righe;
    };
    if (!w.salvaIntestazione && a.codiceIntestazione > 0)
        note(u'1', w.intestazione);
    if (!w.salvaNote && a.codiceNote > 0)
        note(u'2', w.note);

    const int colonne = griglia.colCount();
    GrigliaTesti& g = w.grigliaLavoro;
    g = GrigliaTesti(colonne, griglia.rowCount() + 1, 2, 1);
    const QString& ordine = stato.impostazioni.ordineColonneSalvato;
    const bool riordina = w.mantieniOrdine && !ordine.trimmed().isEmpty();
    for (int col = 0; col < colonne; ++col) {
        const int n = riordina ? base::TestoInIntero(base::CampoBarraIndice(ordine, col)) : col;
        g.setCell(col, 0, QString::number(n));
        if (n < 0 || n >= colonne)
            continue;
        for (int r = 0; r < griglia.rowCount(); ++r)
            g.setCell(col, r + 1, griglia.cell(n, r));
    }
    w.vociColonne.clear();
    for (int col = 0; col < colonne; ++col) {
        const QString testo = base::TogliSpazi(griglia.cell(col, 0));
        w.vociColonne.append(testo.isEmpty() ? u"Colonna "_s + QString::number(col) : testo);
    }
    RiempiColonneFinestra(stato.impostazioni, c.colonne, w);

    if (c.ultimaRiga < 1)
        c.ultimaRiga = riempiRighe(griglia);
    w.prossimaStampa = base::ultima().ModoStampaTabellare ? 1 : 0;
}

int InserisciRigaLavoro(FinestraStampaGriglia& finestra, ChiamataStampaGriglia& chiamata, int riga)
{
    GrigliaTesti& g = finestra.grigliaLavoro;
    if (riga < 2 || riga >= g.rowCount())
        return riga;
    g.setRowCount(g.rowCount() + 1);
    ++chiamata.ultimaRiga;
    for (int r = g.rowCount() - 1; r > riga; --r)
        g.setRow(r, g.rowTexts(r - 1));
    for (int c = 0; c < g.colCount(); ++c)
        g.setCell(c, riga, QString());
    RinumeraRigheLavoro(finestra);
    return riga;
}

int CancellaRigaLavoro(FinestraStampaGriglia& finestra, ChiamataStampaGriglia& chiamata, int riga)
{
    GrigliaTesti& g = finestra.grigliaLavoro;
    if (riga < 2 || riga >= g.rowCount())
        return riga;
    for (int r = riga; r < g.rowCount() - 1; ++r)
        g.setRow(r, g.rowTexts(r + 1));
    if (g.rowCount() < 4) {
        for (int c = 0; c < g.colCount(); ++c)
            g.setCell(c, g.rowCount() - 1, QString());
    } else {
        g.setRowCount(g.rowCount() - 1);
        --chiamata.ultimaRiga;
    }
    RinumeraRigheLavoro(finestra);
    return std::min(riga, g.rowCount() - 1);
}

void RinumeraRigheLavoro(FinestraStampaGriglia& finestra)
{
    GrigliaTesti& g = finestra.grigliaLavoro;
    if (!finestra.rinumera || g.rowCount() <= 2)
        return;
    for (int r = 2; r < g.rowCount(); ++r)
        g.setCell(0, r, base::InteroInTestoOVuoto(r - 1));
}

QString AggiungiTag(const QString& cella, const QString& tag)
{
    return cella.contains(tag) ? cella : cella + tag;
}

void SpostaColonnaLavoro(FinestraStampaGriglia& finestra, int da, int a)
{
    GrigliaTesti& g = finestra.grigliaLavoro;
    if (da == a || da < 0 || a < 0 || da >= g.colCount() || a >= g.colCount())
        return;
    std::vector<QStringList> colonne;
    for (int c = 0; c < g.colCount(); ++c) {
        QStringList celle;
        for (int r = 0; r < g.rowCount(); ++r)
            celle.append(g.cell(c, r));
        colonne.push_back(celle);
    }
    QStringList spostata = colonne[std::size_t(da)];
    colonne.erase(colonne.begin() + da);
    colonne.insert(colonne.begin() + a, spostata);
    if (finestra.larghezzeColonne.size() == std::size_t(g.colCount())) {
        const int l = finestra.larghezzeColonne[std::size_t(da)];
        finestra.larghezzeColonne.erase(finestra.larghezzeColonne.begin() + da);
        finestra.larghezzeColonne.insert(finestra.larghezzeColonne.begin() + a, l);
    }
    for (int c = 0; c < g.colCount(); ++c) {
        for (int r = 0; r < g.rowCount(); ++r)
            g.setCell(c, r, colonne[std::size_t(c)].value(r));
    }
    finestra.colonneSpostate = true;
}

AspettoCellaStampa AspettoCellaLavoro(const FinestraStampaGriglia& finestra,
                                      const ChiamataStampaGriglia& chiamata, int colonna, int riga,
                                      quint32 coloreClienti)
{
    AspettoCellaStampa a;
    const bool stampata =
        base::FlagSiInPosizioneDef(finestra.colonneStampate, ColonnaSorgente(finestra, colonna));
    const bool pari = riga >= 2 && riga % 2 == 0;
    if (stampata)
        a.sfondo = pari ? 0xE1E1FF : 0xF2F2FF;
    else
        a.sfondo = pari ? coloreClienti : 0xFFFFFF;
    if (colonna == 0 || riga < 2)
        a.sfondo = base::LuminositaColore(a.sfondo, -3);
    a.testo = stampata && riga >= 2 && colonna >= 1 ? 0x000080 : 0;
    const bool destra = chiamata.allineamentoEsteso ? chiamata.destra.contiene(colonna)
                                                    : !chiamata.sinistra.contiene(colonna);
    if (riga >= 2 && destra)
        a.allineamento = 1;
    else if (colonna == 0 || riga < 2 || chiamata.centrate.contiene(colonna))
        a.allineamento = 2;
    return a;
}

AspettoCellaStampa AspettoCellaArrotondamento(const FinestraStampaGriglia& finestra, int colonna,
                                              int riga, quint32 coloreClienti)
{
    AspettoCellaStampa a;
    const bool totale = base::FlagSiInPosizione(finestra.colonneTotali, riga);
    const bool dispari = riga % 2 != 0;
    if (totale)
        a.sfondo = dispari ? 0xF2F2FF : 0xE1E1FF;
    else
        a.sfondo = dispari ? 0xFFFFFF : coloreClienti;
    if (totale)
        a.testo = 0x0000FF;
    else if (colonna == 2)
        a.testo = 0xFF0000;
    a.allineamento = colonna == 1 ? 2 : 0;
    return a;
}

void LogoPredefinito(FinestraStampaGriglia& finestra, double larghezza)
{
    finestra.logoFile = u"Logo1.bmp"_s;
    finestra.logoX1 = std::nearbyint(larghezza * 3 / 4 + 1);
    finestra.logoX2 = larghezza - 3;
    finestra.logoY1 = 3;
    finestra.logoY2 = 0;
    finestra.logoCentraX = true;
    finestra.logoCentraY = true;
}

}  // namespace report
