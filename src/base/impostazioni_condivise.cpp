/*
 * Describes three shared parameter files as tables of entries, each standing for one or more lines
 * by position, and reads and writes them through LeggiRighe and ScriviRighe. An entry binds its
 * lines to a field of the settings, folders or last-numbers state, or to reserved arrays of the
 * system and shared state. For brvSysMul.dat and aruMulti.dat, a file that exists but cannot be
 * read is reported once and marked, and its writer then refuses to save over it. A forced close
 * skips their reading, and those two writers then report success without writing.
 */
#include "base/impostazioni_condivise.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/impostazioni_sistema.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

using namespace Qt::StringLiterals;

namespace base {

namespace {

using enum TipoRiga;
using S = Impostazioni;

// Binds an entry to the member M of the run's settings object.
template <auto M>
constexpr Valore imp()
{
    return campo<&impostazioni, M>();
}

// Every entry starts here: predefinito goes into numero, and righe is how many consecutive lines
// the entry covers, as T<...>(6) covers six.
constexpr RigaParametri riga(TipoRiga tipo, Valore v, double predefinito = 0, int righe = 1)
{
    RigaParametri r;
    r.tipo = tipo;
    r.valore = v;
    r.numero = predefinito;
    r.righe = righe;
    return r;
}

// An entry with an empty Valore, bound to no storage, that only holds a line of the given type in
// its place.
constexpr RigaParametri X(TipoRiga tipo)
{
    return riga(tipo, Valore{});
}

// "brvSysMul.dat": settings of "brvSys.dat" by name, and its reserved lines by their
// line number in "brvSys.dat".

template <auto M>
constexpr RigaParametri I(int righe = 1)
{
    // I, B, N, R and T differ only in the line type: Intero, Bool, BoolNeg, Reale and Testo.
    return riga(Intero, imp<M>(), 0, righe);
}
template <auto M>
constexpr RigaParametri B()
{
    return riga(Bool, imp<M>());
}
template <auto M>
constexpr RigaParametri N()
{
    return riga(BoolNeg, imp<M>());
}
template <auto M>
constexpr RigaParametri R()
{
    return riga(Reale, imp<M>());
}
template <auto M>
constexpr RigaParametri T(int righe = 1)
{
    return riga(Testo, imp<M>(), 0, righe);
}

constexpr Valore testoSys()
{
    Valore v;
    // The index selects a slot of the system state's reserved texts; returning a reference lets
    // the reader assign to it.
    v.testo = [](int i) -> QString& { return statoSistema().testoRiservato[std::size_t(i)]; };
    return v;
}

constexpr Valore numeroSys()
{
    Valore v;
    // Numbers are reached through a getter and a setter rather than a reference.
    v.numero = [](int i) { return statoSistema().numeroRiservato[std::size_t(i)]; };
    v.impostaNumero = [](int i, double x) { statoSistema().numeroRiservato[std::size_t(i)] = x; };
    return v;
}

/// The reserved line rigaSys of "brvSys.dat" (and the next ones for righe > 1).
constexpr RigaParametri sys(TipoRiga tipo, int rigaSys, int righe = 1)
{
    // Testo lines go to the reserved texts; every other type, Bool and BoolNeg included, goes to
    // the reserved numbers.
    RigaParametri r = riga(tipo, tipo == Testo ? testoSys() : numeroSys(), 0, righe);
    r.base = rigaSys;
    return r;
}

void riparaRiga335Sys()
{
    auto& n = statoSistema().numeroRiservato;
    if (n[339] != 0)
        n[335] = 0;
}

// clang-format off
const RigaParametri kTabellaSysMul[] = {
    I<&S::SeparatoreMigliaia>(),                 // 1
    B<&S::TroncaDecimaliOk>(),
    R<&S::AliquotaIvaDefault>(),
    B<&S::PrezziIvaInclusa1Ok>(),
    B<&S::PrezziIvaInclusa2Ok>(),
    I<&S::GestioneTaglie>(),
    I<&S::TipoArrPrezziVendita>(),
    I<&S::TipoArrImporti>(),
    I<&S::TipoArrImportiPN>(),
    I<&S::TipoArrMoneta2>(),                     // 10
    I<&S::TipoArrEstrattiConto>(),
    I<&S::TipoArrScadenze>(),
    I<&S::TipoArrQuantita>(),
    I<&S::TipoArrPercPiu>(),
    X(Reale),
    B<&S::OpzioneSys017>(),
    I<&S::OpzioneSys018>(),
    B<&S::OpzioneSys021>(),
    I<&S::OpzioneSys022>(),
    T<&S::CodMovIncassi>(),                      // 20
    T<&S::CodMovPagamenti>(),
    I<&S::ConvDescrizioni>(),
    B<&S::RegIncassiPagamentiOk>(),
    T<&S::NomeConfigPreventivi>(),
    I<&S::TipoArrPrezziAcquisto>(),
    sys(Reale, 64),
    I<&S::ContoIncassiPagamenti>(),
    I<&S::TipoArrImportiDoc>(),
    sys(Bool, 66),
    sys(Intero, 67),                             // 30
    I<&S::OpzioneSys070>(),
    B<&S::AnnoDueCifreOk>(),
    sys(Bool, 78),
    B<&S::GestioneConaiOk>(),
    I<&S::ContoIvaCassa>(),
    T<&S::CodMovIvaCassaPagamenti>(),
    T<&S::CodMovIvaCassaIncassi>(),
    B<&S::IvaCassaOk>(),
    sys(Bool, 84),
    B<&S::AvvisoScaricoDifferitaOk>(),           // 40
    sys(Bool, 87),
    sys(Bool, 88),
    X(Bool),
    B<&S::GestioneOmaggiOk>(),
    I<&S::TipoArrPercMeno>(),
    sys(Bool, 101),
    B<&S::OpzioneSys099>(),
    B<&S::OpzioneSys068>(),
    B<&S::OpzioneSys105>(),
    B<&S::RiportaArrotImpostaOk>(),              // 50
    sys(Bool, 110),
    I<&S::GestioneCodiciMov>(),
    B<&S::OpzioneSys113>(),
    B<&S::OpzioneSys114>(),
    B<&S::FiltroOrdinamentoOk>(),
    B<&S::OpzioneSys118>(),
    sys(BoolNeg, 122),
    X(Bool),
    X(Testo),
    B<&S::OpzioneSys124>(),                      // 60
    T<&S::OpzioneSys125>(6),                     // 61-66
    sys(Bool, 134),
    B<&S::OpzioneSys127>(),
    B<&S::OpzioneSys129>(),
    T<&S::NomeConfigOrdini>(),                   // 70
    sys(Bool, 143),
    sys(Bool, 153),
    I<&S::OpzioneSys146>(),
    I<&S::OpzioneSys147>(6),                     // 74-79
    I<&S::TipoArrAltro>(),                       // 80
    sys(Bool, 164),
    sys(Bool, 165),
    sys(Testo, 166, 44),                         // 83-126
    T<&S::indirizzoTeleassistenza>(),            // 127
    sys(Testo, 211, 120),                        // 128-247
    T<&S::sitoAssistenza>(),
    T<&S::emailAssistenza>(),
    sys(Bool, 333),                              // 250
    sys(Bool, 334),
    sys(Bool, 335),
    sys(Bool, 336),
    sys(Bool, 337),
    sys(Testo, 338),
    sys(Bool, 339),
    T<&S::indirizzoAggiornamenti>(),
    sys(Intero, 341),
    sys(Intero, 342),
    B<&S::LayoutLcpOk>(),                        // 260
    [] { RigaParametri r = sys(BoolNeg, 344); r.dopo = riparaRiga335Sys; return r; }(),
    T<&S::NomeConfigDdt>(),
    T<&S::NomeConfigFatture>(),
    T<&S::ParametriRegDoc>(),
    I<&S::OpzioneSys175>(),
    T<&S::PrefissoRiferimentoDdt>(),
    I<&S::TipoArchivioStorico>(),
    sys(BoolNeg, 359),
    B<&S::EtichettaRigaDocOk>(),
    T<&S::OpzioneSys187>(),                      // 270
    T<&S::OpzioneSys188>(),
    sys(BoolNeg, 364),
    N<&S::OpzioneSys191>(),
    B<&S::OpzioneSys194>(),
};
// clang-format on

// "3Dir_Sys.dat"
template <auto M>
constexpr RigaParametri cartella()
{
    // Binds a Testo line to a field of the folders object and sets its cartella flag.
    RigaParametri r = riga(Testo, campo<&cartelle, M>());
    r.cartella = true;
    return r;
}

const RigaParametri kTabellaCartelle[] = {
    cartella<&Cartelle::CartellaServer>(),       cartella<&Cartelle::CartellaPrimaNota>(),
    cartella<&Cartelle::CartellaPdfDocumenti>(), cartella<&Cartelle::CartellaScambio>(),
    riga(Testo, imp<&S::CartellaRiservata>()),   cartella<&Cartelle::CartellaXmlFatture>(),
    riga(Cifre, imp<&S::ModoCartelle>()),
};

// "aruMulti.dat": NomiSerieTipo is held in three blocks, each row by row.
constexpr Valore serieBlocco(int primaRiga, int primaColonna)
{
    Valore v;
    // Both arguments fold into one key, so only (0,0) and (4,0) have their own case and any other
    // pair takes the columns 7-12 block; each captureless lambda has its offsets written in.
    switch (primaRiga * 100 + primaColonna) {
        case 0:  // rows 1-4, columns 1-6
            v.testo = [](int i) -> QString& {
                // Six names a row, counting from 0: index 7 is row 1, column 1.
                return impostazioni().NomiSerieTipo[std::size_t(i / 6)][std::size_t(i % 6)];
            };
            break;
        case 400:  // rows 5-7, columns 1-6
            v.testo = [](int i) -> QString& {
                // Index 13 lands on row 4 + 2 = 6, column 1, the last row.
                return impostazioni().NomiSerieTipo[std::size_t(4 + i / 6)][std::size_t(i % 6)];
            };
            break;
        default:  // rows 1-7, columns 7-12
            v.testo = [](int i) -> QString& {
                // Index 41, the last of its 42 lines, lands on row 6, column 11.
                return impostazioni().NomiSerieTipo[std::size_t(i / 6)][std::size_t(6 + i % 6)];
            };
            break;
    }
    return v;
}

constexpr Valore testoMulti()
{
    Valore v;
    v.testo = [](int i) -> QString& { return statoCondivise().testoMulti[std::size_t(i)]; };
    return v;
}

constexpr Valore numeroMulti()
{
    Valore v;
    v.numero = [](int i) { return statoCondivise().numeroMulti[std::size_t(i)]; };
    v.impostaNumero = [](int i, double x) { statoCondivise().numeroMulti[std::size_t(i)] = x; };
    return v;
}

// Reserved lines, kept by line number.
constexpr RigaParametri m(TipoRiga tipo, double predefinito = 0, int righe = 1)
{
    // Reserved lines of aruMulti.dat go to the shared state's arrays, Testo to the texts and every
    // other type to the numbers, with predefinito as their default.
    RigaParametri r = riga(tipo, tipo == Testo ? testoMulti() : numeroMulti(), predefinito, righe);
    r.perRiga = true;
    return r;
}

template <auto M>
constexpr RigaParametri Id(double predefinito)
{
    // An integer setting with its default given here; each use matches the field's default in
    // Impostazioni.
    return riga(Intero, imp<M>(), predefinito);
}

constexpr Valore numeriSerieTipo()
{
    // The seven series counts that the seven lines are written from.
    return campo<&ultima, &Ultima::NumeriSerieTipo>();
}

// The seven counts are taken only when at least one of them is above 0.
void prendiNumeriSerie()
{
    const auto& n = statoCondivise().numeroMulti;
    bool qualcuno = false;
    for (int i = 123; i <= 129; ++i)
        qualcuno = qualcuno || n[std::size_t(i)] > 0;
    // All seven at 0 or below leaves the counts already in ultima as they were.
    if (!qualcuno)
        return;
    // int() drops the fraction, so 4.7 becomes 4.
    for (int i = 0; i < 7; ++i)
        ultima().NumeriSerieTipo[std::size_t(i)] = int(n[std::size_t(123 + i)]);
}

// Lines 123-129 are read into the reserved values of those lines first.
constexpr Valore serieLette()
{
    Valore v;
    v.numero = [](int i) { return statoCondivise().numeroMulti[std::size_t(123 + i)]; };
    v.impostaNumero = [](int i, double x) {
        statoCondivise().numeroMulti[std::size_t(123 + i)] = x;
    };
    return v;
}

constexpr RigaParametri numeriSerie()
{
    // Seven Intero lines read into the reserved slots, then passed on by prendiNumeriSerie;
    // writing takes them from ultima's counts through scrittura instead.
    RigaParametri r = riga(Intero, serieLette(), 0, 7);
    r.azzera = false;
    r.dopo = prendiNumeriSerie;
    r.scrittura = numeriSerieTipo();
    return r;
}

// clang-format off
const RigaParametri kTabellaMulti[] = {
    riga(Testo, serieBlocco(0, 0), 0, 24),          // 1-24
    riga(Bool, imp<&S::ControlloAccessiMultiOk>()),  // 25
    m(Bool),
    m(Intero, 60),
    riga(Bool, imp<&S::SpostaScadDicembreOk>()),
    riga(Bool, imp<&S::SpostaScadAgostoOk>()),
    Id<&S::GiornoScadDicembre>(23),                  // 30
    Id<&S::GiornoScadGennaio>(10),
    Id<&S::GiornoScadAgostoDa>(10),
    Id<&S::GiornoScadAgostoA>(31),
    Id<&S::GiornoScadAgostoNuovo>(10),
    Id<&S::ScadAgostoInSettembre>(1),
    m(Testo),
    X(Bool),
    riga(Testo, serieBlocco(4, 0), 0, 18),          // 38-55
    m(Intero),
    m(Testo, 0, 2),
    m(Intero),
    m(Testo, 0, 2),
    m(Bool),
    riga(Bool, imp<&S::ScadenzeQuindicinaliOk>()),
    m(Testo, 0, 4),                                  // 64-67
    m(BoolNeg, 1),
    m(Intero, 3),
    m(BoolNeg, 1),                                   // 70
    riga(Testo, imp<&S::NomiSpeseVendite>()),
    riga(Testo, imp<&S::NomiSpeseAcquisti>()),
    m(Intero, 60),
    m(Bool, 1),
    riga(Testo, serieBlocco(0, 6), 0, 42),          // 75-116
    m(Intero, 100),
    m(Testo, 0, 3),
    m(BoolNeg, 1, 2),                                // 121-122
    numeriSerie(),                                   // 123-129
    m(Testo, 0, 7),                                  // 130-136
};
// clang-format on

void riparaLimiteMulti(int riga)
{
    double& v = statoCondivise().numeroMulti[std::size_t(riga)];
    // Only values above 15 and below 160 stay, so 60 stays while 15, 0 or NaN becomes 160.
    if (!(v > 15 && v < 160))
        v = 160;
}

// Told once a run: the main window reads the shared files again at each activation.
void segnalaIlleggibile(const QString& nome, bool& segnalato)
{
    // segnalato belongs to one file, so each file is reported at most once a run.
    if (segnalato)
        return;
    segnalato = true;
    ErroreTrPiuTr(u"Il file "_s, nome,
                  u" non è stato letto: le impostazioni condivise non vengono salvate"_s);
}

QString percorsoParametri(const QString& nome)
{
    // Joins the name onto the parameters folder; PercorsoCartelleSistema uses PercorsoDati
    // instead.
    return UnisciPercorso(cartelle().CartellaParametri, nome);
}

}  // namespace

StatoCondivise& statoCondivise()
{
    static const platform::StateReset reset{[] { statoCondivise() = {}; }};
    static StatoCondivise s;
    return s;
}

std::span<const RigaParametri> tabellaSysMul()
{
    // Each span covers every entry of its table; an entry may stand for several lines.
    return kTabellaSysMul;
}
std::span<const RigaParametri> tabellaCartelle()
{
    return kTabellaCartelle;
}
std::span<const RigaParametri> tabellaMulti()
{
    return kTabellaMulti;
}

QString PercorsoSysMul()
{
    return percorsoParametri(u"brvSysMul.dat"_s);
}
QString PercorsoCartelleSistema()
{
    return PercorsoDati(u"3Dir_Sys.dat"_s);
}
QString PercorsoMulti()
{
    return percorsoParametri(u"aruMulti.dat"_s);
}

void LeggiSysMul()
{
    StatoCondivise& stato = statoCondivise();
    // Cleared first, so a forced close or a failed open leaves it false and the next save makes no
    // backup copies.
    stato.SysMulCaricatoOk = false;
    if (statoAvvio().ChiusuraForzataOk)
        return;
    LettoreParametri f;
    const QString nome = PercorsoSysMul();
    // avvisa is false, so a missing file is not told to the user; only an unreadable one is
    // reported, below.
    const bool letto = ApriFileParametri(f, stato.SysMulCaricatoOk, nome, false);
    // Unreadable means neither the file nor its Old copy opened, yet one of them has content.
    stato.SysMulIlleggibile = !letto && FileParametriPresente(nome);
    if (stato.SysMulIlleggibile)
        segnalaIlleggibile(nome, stato.SysMulSegnalato);
    // No defaults are set here, so a file that is not read leaves the settings as they were.
    if (letto) {
        // Both start clear so that what SegnalaDatiErrati sees comes from this reading only.
        statoNumeri().UltimoTestoErrato.clear();
        f.azzeraDatiErrati();
        LeggiRighe(f, kTabellaSysMul);
        SegnalaDatiErrati(f.datiErrati(), u"brvSysMul.dat"_s);
    }
    // The hook runs after every reading not skipped by a forced close, whether the file was read
    // or not.
    if (serviziImpostazioni().AggiornaParametriRegDoc)
        serviziImpostazioni().AggiornaParametriRegDoc();
}

bool ScriviSysMul()
{
    if (statoAvvio().ChiusuraForzataOk)
        return true;
    // A file that exists but was not read would lose its values to those in memory, so the save
    // fails instead.
    if (statoCondivise().SysMulIlleggibile)
        return false;
    ScrittoreParametri f;
    ScriviRighe(f, kTabellaSysMul);
    // Backup copies are made only when the file itself was read, not its Old copy.
    return RiscriviFileParametri(f, statoCondivise().SysMulCaricatoOk, PercorsoSysMul());
}

void LeggiCartelleSistema()
{
    LettoreParametri f;
    bool caricato = false;
    // When neither the file nor its Old copy is read, every folder and the mode stay as they were.
    if (!ApriFileParametri(f, caricato, PercorsoCartelleSistema(), false))
        return;
    Cartelle& c = cartelle();
    Impostazioni& s = impostazioni();
    // The reserved line 5 is kept exactly as read: nothing uses it.
    LeggiRighe(f, std::span(kTabellaCartelle).first(5));

    // An older file ends after line 5. Otherwise line 6 is the Xml folder, without its
    // leading blanks, even when it is empty: it is never taken from the next line.
    const QStringList& righe = f.righe();
    // True when the file has at most five lines, or every line from the sixth on is blank.
    bool cinqueRighe = true;
    for (qsizetype i = 5; i < righe.size(); ++i)
        cinqueRighe = cinqueRighe && TogliSpazi(righe.at(i)).isEmpty();
    if (cinqueRighe) {
        // The Xml folder follows the server folder and is created when missing; mode 0 then goes
        // to the comparison below.
        c.CartellaXmlFatture = ConBarraFinale(c.CartellaServer) + u"Xml"_s;
        CreaCartellaSeManca(EspandiCartellaDati(c.CartellaXmlFatture));
        s.ModoCartelle = 0;
    } else {
        QString xml = f.LeggiTesto();
        qsizetype inizio = 0;
        // Only characters below 33 at the start are dropped; those at the end stay.
        while (inizio < xml.size() && xml.at(inizio).unicode() < 33)
            ++inizio;
        c.CartellaXmlFatture = platform::toInternalPath(xml.mid(inizio));
        s.ModoCartelle = f.LeggiIntero();
    }

    const QString server = ConBarraFinale(c.CartellaServer);
    if (s.ModoCartelle == 0) {
        // Mode 0 is settled from the folders: prima nota equal to the server, PDFs in its DocPdf
        // and Xml in its Xml, each compared through ConBarraFinaleMaiuscolo, give 1; anything else
        // gives 2.
        const bool uguali =
            ConBarraFinaleMaiuscolo(c.CartellaPrimaNota) == ConBarraFinaleMaiuscolo(server) &&
            ConBarraFinaleMaiuscolo(c.CartellaPdfDocumenti) ==
                ConBarraFinaleMaiuscolo(server + u"DocPdf"_s) &&
            ConBarraFinaleMaiuscolo(c.CartellaXmlFatture) ==
                ConBarraFinaleMaiuscolo(server + u"Xml"_s);
        s.ModoCartelle = uguali ? 1 : 2;
    }
    // Only mode 2 sets each folder as read; 1 and every other value rebuild the folders from the
    // server and exchange folders.
    if (s.ModoCartelle == 2)
        ImpostaCartelleDati(c.CartellaServer, c.CartellaPrimaNota, c.CartellaPdfDocumenti,
                            c.CartellaScambio, c.CartellaXmlFatture);
    else
        ImpostaCartelleDaServerScambio(c.CartellaServer, c.CartellaScambio);
}

bool ScriviCartelleSistema()
{
    ScrittoreParametri f;
    ScriviRighe(f, kTabellaCartelle);
    return RiscriviFileParametri(f, statoSistema().SysCaricatoOk, PercorsoCartelleSistema());
}

void ImpostaDefaultMulti()
{
    // The table defaults come first; then row index 2 gets names for its first four series, and
    // its other series keep the defaults.
    ImpostaPredefiniti(kTabellaMulti);
    auto& riga3 = impostazioni().NomiSerieTipo[2];
    riga3[0] = u"Fatture"_s;
    riga3[1] = u"Note di Credito"_s;
    riga3[2] = u"con Rit. d\u2019Acconto"_s;
    riga3[3] = u"Fatture Elettroniche"_s;
}

void LeggiMulti()
{
    StatoCondivise& stato = statoCondivise();
    const bool forzata = statoAvvio().ChiusuraForzataOk;
    LettoreParametri f;
    bool caricato = false;
    // A forced close opens nothing, so letto and caricato stay false.
    const bool letto = !forzata && ApriFileParametri(f, caricato, PercorsoMulti(), false);
    stato.MultiIlleggibile = !forzata && !letto && FileParametriPresente(PercorsoMulti());
    if (stato.MultiIlleggibile) {
        stato.MultiCaricatoOk = false;
        segnalaIlleggibile(PercorsoMulti(), stato.MultiSegnalato);
        // The values read before stay: defaults would reach every workstation at the next
        // save. Only a first reading has nothing better than the defaults.
        if (stato.MultiLettoOk)
            return;
    }
    // Every other path sets the defaults, so a forced close or a file that was not read leaves
    // them in place.
    ImpostaDefaultMulti();
    stato.MultiCaricatoOk = caricato;
    // On a forced close the defaults stay and the limit repairs below are skipped.
    if (forzata)
        return;
    if (letto) {
        // MultiLettoOk stays set for the rest of the run, so a later unreadable reading keeps
        // these values.
        stato.MultiLettoOk = true;
        statoNumeri().UltimoTestoErrato.clear();
        f.azzeraDatiErrati();
        LeggiRighe(f, kTabellaMulti);
        SegnalaDatiErrati(f.datiErrati(), u"aruMulti.dat"_s);
    }
    // numeroMulti is indexed by line number: 27 and 73 are the two m(Intero, 60) lines, checked
    // even when the file was not read, and their default 60 stays.
    riparaLimiteMulti(27);
    riparaLimiteMulti(73);
}

bool ScriviMulti()
{
    if (statoAvvio().ChiusuraForzataOk)
        return true;
    // As in ScriviSysMul, a file that exists but could not be read is never saved over.
    if (statoCondivise().MultiIlleggibile)
        return false;
    ScrittoreParametri f;
    ScriviRighe(f, kTabellaMulti);
    return RiscriviFileParametri(f, statoCondivise().MultiCaricatoOk, PercorsoMulti());
}

}  // namespace base
