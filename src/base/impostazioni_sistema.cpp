/*
 * Describes each line of "brvSys.dat", in file order, as one entry of kTabellaSys that names what
 * the line fills: a named Impostazioni member, a reserved slot in StatoSistema picked by line
 * number, or nothing at all. Some entries carry a hook routine that clamps or repairs values.
 * LeggiSys first sets every default, then reads the file through the table. It then fills in
 * values the file left empty, reads "3Dir_Sys.dat" and "brvSysMul.dat", and converts an old
 * document level. ScriviSys writes the same table back and then saves the two companion files.
 * StatoSistema and ServiziImpostazioni are function-local statics, each handed to
 * platform::StateReset with a routine that puts a default-constructed copy back.
 */
#include "base/impostazioni_sistema.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "platform/state_reset.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace base {

namespace {

using enum TipoRiga;

template <auto M>
constexpr Valore imp()
{
    // Builds the accessor for member M of the object returned by impostazioni(), through campo.
    return campo<&impostazioni, M>();
}

constexpr Valore testoRiservato()
{
    // The accessor gets the line number i and returns that line's reserved text slot. Lines are
    // numbered from 1, so the arrays hold RigheSys + 1 entries.
    Valore v;
    v.testo = [](int i) -> QString& { return statoSistema().testoRiservato[std::size_t(i)]; };
    return v;
}

constexpr Valore numeroRiservato()
{
    // Only numeric accessors are set, a getter and a setter, both indexed by line number; Bool and
    // BoolNeg lines use them too and are stored as numbers.
    Valore v;
    v.numero = [](int i) { return statoSistema().numeroRiservato[std::size_t(i)]; };
    v.impostaNumero = [](int i, double x) { statoSistema().numeroRiservato[std::size_t(i)] = x; };
    return v;
}

constexpr RigaParametri riga(TipoRiga tipo, Valore v, double predefinito, int righe = 1,
                             void (*dopo)() = nullptr)
{
    RigaParametri r;
    r.tipo = tipo;
    r.valore = v;
    r.numero = predefinito;
    r.righe = righe;
    r.dopo = dopo;
    return r;
}

// Settings with a name.
template <auto M>
constexpr RigaParametri I(double d, void (*dopo)() = nullptr)
{
    return riga(Intero, imp<M>(), d, 1, dopo);
}
template <auto M>
constexpr RigaParametri B(bool d, void (*dopo)() = nullptr)
{
    // Boolean defaults are stored as 1 or 0 in the numeric default.
    return riga(Bool, imp<M>(), d ? 1 : 0, 1, dopo);
}
template <auto M>
constexpr RigaParametri N(bool d, void (*dopo)() = nullptr)
{
    return riga(BoolNeg, imp<M>(), d ? 1 : 0, 1, dopo);
}
template <auto M>
constexpr RigaParametri R(double d, void (*dopo)() = nullptr)
{
    return riga(Reale, imp<M>(), d, 1, dopo);
}
template <auto M>
constexpr RigaParametri T(std::u16string_view d = {})
{
    // A text default lives in testo, and the numeric default stays 0.
    RigaParametri r = riga(Testo, imp<M>(), 0);
    r.testo = d;
    return r;
}
// The first n entries of an array setting.
template <auto M>
constexpr RigaParametri In(int n)
{
    return riga(Intero, imp<M>(), 0, n);
}
template <auto M>
constexpr RigaParametri Tn(int n)
{
    RigaParametri r = riga(Testo, imp<M>(), 0, n);
    return r;
}

// Reserved lines, kept by line number.
constexpr RigaParametri riservato(TipoRiga tipo, double d, int righe = 1, void (*dopo)() = nullptr)
{
    RigaParametri r = riga(tipo, numeroRiservato(), d, righe, dopo);
    // perRiga marks the accessor as indexed by line number rather than bound to one field.
    r.perRiga = true;
    return r;
}
constexpr RigaParametri rI(double d, void (*dopo)() = nullptr)
{
    return riservato(Intero, d, 1, dopo);
}
constexpr RigaParametri rB(bool d)
{
    return riservato(Bool, d ? 1 : 0);
}
constexpr RigaParametri rN(bool d, void (*dopo)() = nullptr)
{
    return riservato(BoolNeg, d ? 1 : 0, 1, dopo);
}
constexpr RigaParametri rR(double d)
{
    return riservato(Reale, d);
}
constexpr RigaParametri rT(int righe = 1)
{
    RigaParametri r = riga(Testo, testoRiservato(), 0, righe);
    r.perRiga = true;
    return r;
}
// A reserved folder line.
constexpr RigaParametri rCartella()
{
    RigaParametri r = rT();
    r.cartella = true;
    return r;
}

// A line that is read and thrown away, and written empty (or False, or 0).
constexpr RigaParametri X(TipoRiga tipo)
{
    // An empty Valore has no accessors, so the value read is dropped. On writing, only the empty,
    // False or 0 form is produced.
    return riga(tipo, Valore{}, 0);
}

double& riservato(int riga)
{
    // Shared by the repair hooks below; the reserved lines they touch are numeric ones.
    return statoSistema().numeroRiservato[std::size_t(riga)];
}

void copiaCarattereAnteprima()
{
    impostazioni().CarattereAnteprima = impostazioni().CarattereStampa;
}

void limitaPostazione()
{
    Impostazioni& s = impostazioni();
    // The upper bound is never below 1, so with MaxUtenti 0 a stored 5 becomes 1; with MaxUtenti 3
    // it becomes 3.
    s.NumPostazione = qBound(1, s.NumPostazione, qMax(1, statoMultiutente().MaxUtenti));
}

void limitaRiga72()
{
    riservato(72) = qBound(1.0, riservato(72), 99.0);
}

void riparaRiga89()
{
    // Only values below 1 are replaced by the table default of 6; larger values stay.
    if (riservato(89) < 1)
        riservato(89) = 6;
}

void riparaRiga145()
{
    if (riservato(145) < 1)
        riservato(145) = 1;
}

// The file holds colours as signed numbers: a negative line is below 10 as well.
bool coloreSottoDieci(quint32 colore)
{
    // A colour of 0xFFFFFFFF reads as -1, so it counts as below 10 and is repaired.
    return static_cast<qint32>(colore) < 10;
}

void riparaColoreClienti()
{
    // The replacement comes from a default-constructed Impostazioni, not from the table entry.
    if (coloreSottoDieci(impostazioni().ColoreClienti))
        impostazioni().ColoreClienti = Impostazioni{}.ColoreClienti;
}

void riparaColoreFornitori()
{
    if (coloreSottoDieci(impostazioni().ColoreFornitori))
        impostazioni().ColoreFornitori = Impostazioni{}.ColoreFornitori;
}

void riparaColoreIntestazioni()
{
    if (coloreSottoDieci(impostazioni().ColoreIntestTabelle))
        impostazioni().ColoreIntestTabelle = Impostazioni{}.ColoreIntestTabelle;
}

void riparaScalaPdf()
{
    // The negated test also catches NaN: NaN, 0 or 0.005 all become 1.332.
    if (!(impostazioni().FattoreScalaPdf >= 0.01))
        impostazioni().FattoreScalaPdf = 1.332;
}

void riparaRiga335()
{
    if (riservato(339) != 0)
        riservato(335) = 0;
}

void impostaCompagno376()
{
    statoSistema().compagnoRiga376 = riservato(376) != 0 ? 0 : 10;
}

using S = Impostazioni;

// clang-format off
const RigaParametri kTabellaSys[] = {
    I<&S::SeparatoreMigliaia>(1),                        // 1
    B<&S::TroncaDecimaliOk>(true),
    R<&S::AliquotaIvaDefault>(22),
    B<&S::PrezziIvaInclusa1Ok>(false),
    B<&S::PrezziIvaInclusa2Ok>(false),
    I<&S::GestioneTaglie>(0),
    I<&S::TipoArrPrezziVendita>(12),
    I<&S::TipoArrImporti>(12),
    I<&S::TipoArrImportiPN>(12),
    I<&S::TipoArrMoneta2>(1),                            // 10
    I<&S::TipoArrEstrattiConto>(12),
    I<&S::TipoArrScadenze>(12),
    I<&S::TipoArrQuantita>(14),
    I<&S::TipoArrPercPiu>(14),
    X(Bool),
    X(Reale),
    B<&S::OpzioneSys017>(true),
    I<&S::OpzioneSys018>(1),
    I<&S::CarattereStampa>(9, copiaCarattereAnteprima),
    rB(true),                                            // 20
    B<&S::OpzioneSys021>(false),
    I<&S::OpzioneSys022>(0),
    T<&S::CodMovIncassi>(u"EIF01"),
    T<&S::CodMovPagamenti>(u"UPF01"),
    X(Testo),
    X(Testo),
    B<&S::OpzioneSys027>(false),
    I<&S::NumPostazione>(1, limitaPostazione),
    rCartella(),
    X(Testo),                                            // 30
    X(Testo),
    X(Testo),
    X(Testo),
    X(Testo),
    X(Testo),
    T<&S::NomePostazione>(),
    I<&S::ConvDescrizioni>(1),
    B<&S::SalvataggioOk>(true),
    B<&S::ConfermaSalvataggioOk>(false),
    B<&S::SoloModificatiOk>(true),                       // 40
    B<&S::SalvaCartella1Ok>(true),
    B<&S::SalvaCartella2Ok>(true),
    B<&S::SalvaCartella3Ok>(true),
    B<&S::SalvaAvvioOk>(false),
    B<&S::SalvaUscitaOk>(true),
    B<&S::SalvaGiornoOk>(false),
    I<&S::OraSalvataggio>(13),
    I<&S::MinutiSalvataggio>(30),
    I<&S::GiorniSalvataggio1>(1),
    I<&S::GiorniSalvataggio2>(1),                        // 50
    I<&S::GiorniSalvataggio3>(1),
    T<&S::CartellaSalvataggio1>(u".Salva1"),
    T<&S::CartellaSalvataggio2>(u".Salva2"),
    T<&S::CartellaSalvataggio3>(u".Salva3"),
    B<&S::ComandiConversioneOk>(false),
    I<&S::TipoArrImportiDoc>(12),
    rI(2),
    B<&S::RegIncassiPagamentiOk>(true),
    T<&S::NomeConfigPreventivi>(),
    B<&S::StampaDataOk>(true),                           // 60
    rI(15),
    rB(false),
    I<&S::TipoArrPrezziAcquisto>(24),
    rR(3),
    I<&S::ContoIncassiPagamenti>(8),
    rB(true),
    rI(0),
    B<&S::OpzioneSys068>(false),
    X(Testo),
    I<&S::OpzioneSys070>(0),                             // 70
    I<&S::OpzioneSys071>(10),
    rI(1, limitaRiga72),
    riservato(Intero, 0, 4),                             // 73-76
    B<&S::AnnoDueCifreOk>(false),
    rB(false),
    B<&S::GestioneConaiOk>(false),
    I<&S::ContoIvaCassa>(5),                             // 80
    T<&S::CodMovIvaCassaPagamenti>(u"UPF01"),
    T<&S::CodMovIvaCassaIncassi>(u"EIF01"),
    B<&S::IvaCassaOk>(false),
    rB(false),
    B<&S::AvvisoScaricoDifferitaOk>(true),
    rI(0),
    rB(false),
    rB(true),
    rI(6, riparaRiga89),
    rN(false),                                           // 90
    rN(true),
    I<&S::TipoArrPercMeno>(22),
    I<&S::TipoArchivioStorico>(2),
    I<&S::AltezzaRigheTab>(0),
    T<&S::Firma1>(),
    T<&S::Firma2>(),
    T<&S::Firma3>(),
    X(Bool),
    B<&S::GestioneOmaggiOk>(false),
    X(Bool),                                             // 100
    rB(true),
    B<&S::OpzioneSys099>(false),
    I<&S::ColoreClienti>(0xE8FFFF, riparaColoreClienti),
    I<&S::CarattereTabelle>(0),
    I<&S::ColoreFornitori>(0xFBEFE6, riparaColoreFornitori),
    I<&S::SalvaFotoArchivi>(0),
    rB(false),
    B<&S::OpzioneSys105>(false),
    B<&S::RiportaArrotImpostaOk>(false),
    rB(false),                                           // 110
    I<&S::GestioneCodiciMov>(0),
    I<&S::DopoCreazionePdf>(0),
    rB(false),
    rB(false),
    I<&S::MargineSxTab>(0),
    B<&S::OpzioneSys113>(false),
    B<&S::OpzioneSys114>(true),
    B<&S::FiltroOrdinamentoOk>(true),
    I<&S::AperturaFinestre>(0),
    N<&S::EvidenziaRigaOk>(true),                        // 120
    B<&S::OpzioneSys118>(false),
    rN(true),
    [] { RigaParametri r = B<&S::OpzioneSys120>(false); r.azzera = false; return r; }(),
    [] { RigaParametri r = T<&S::OpzioneSys121>(); r.azzera = false; return r; }(),
    rI(0),
    rB(false),
    B<&S::OpzioneSys124>(false),
    Tn<&S::OpzioneSys125>(6),                            // 128-133
    rB(true),
    B<&S::OpzioneSys127>(false),
    B<&S::ConfermaChiusuraOk>(false),
    B<&S::OpzioneSys129>(false),
    rB(false),
    rN(true),
    I<&S::OpzioneSys132>(0),                             // 140
    B<&S::OpzioneSys133>(false),
    T<&S::NomeConfigOrdini>(),
    rB(false),
    R<&S::FattoreScalaPdf>(1.332, riparaScalaPdf),
    rI(1, riparaRiga145),
    B<&S::VisProgressivoOk>(false),
    N<&S::SuffissoPercorsiOk>(true),
    T<&S::PrefissoPdf>(),
    B<&S::ColoriFinestreOk>(false),
    I<&S::ColoreChiaro>(0xF0FBFF),                       // 150
    I<&S::ColoreScuro>(0x4080FF, ColoriGradienteDefault),
    B<&S::OpzioneSys144>(false),
    rB(false),
    I<&S::OpzioneSys146>(1),
    In<&S::OpzioneSys147>(6),                            // 155-160
    B<&S::TouchScreenOk>(false),
    rB(true),
    I<&S::TipoArrAltro>(11),
    rB(false),
    rB(true),                                            // 165
    rT(44),                                              // 166-209
    T<&S::indirizzoTeleassistenza>(),                    // 210
    rT(120),                                             // 211-330: 60 pairs
    T<&S::sitoAssistenza>(),
    T<&S::emailAssistenza>(),
    rB(false),
    rB(false),
    rB(false),                                           // 335
    rB(false),
    rB(true),
    rT(),
    rB(false),
    T<&S::indirizzoAggiornamenti>(),                     // 340
    rI(1),
    rI(1),
    B<&S::LayoutLcpOk>(false),
    rN(true),
    N<&S::OpzioneSys170>(true, riparaRiga335),
    N<&S::OpzioneSys171>(true),
    T<&S::NomeConfigDdt>(),
    T<&S::NomeConfigFatture>(),
    N<&S::OpzioneSys174>(true),
    I<&S::OpzioneSys175>(0),                             // 350
    B<&S::SelCartellePrecOk>(false),
    T<&S::PrefissoRiferimentoDdt>(),
    B<&S::OpzioneSys178>(false),
    rB(false),
    rB(false),
    rN(true),
    rR(15),
    rR(0),
    rN(false),
    B<&S::EtichettaRigaDocOk>(false),                    // 360
    I<&S::SalvaFileAccessori>(1),
    T<&S::OpzioneSys187>(),
    T<&S::OpzioneSys188>(),
    rN(true),
    rN(true),
    N<&S::OpzioneSys191>(true),
    B<&S::OpzioneSys192>(false),
    B<&S::OpzioneSys193>(false),
    B<&S::OpzioneSys194>(false),
    rI(0),                                               // 370
    B<&S::OpzioneSys196>(false),
    N<&S::IntestNerettoOk>(true),
    I<&S::MargineDxTab>(0),
    I<&S::ColoreIntestTabelle>(0xF5F1F1, riparaColoreIntestazioni),
    rB(false),
    rN(true, impostaCompagno376),
    riservato(Reale, 0, 14),                             // 377-390
    rI(0),
    rT(),
    rT(),
    rT(),
    rB(false),                                           // 395
    B<&S::ScalaFinestreOk>(false),
    I<&S::ScalaFinestre>(0),
};
// clang-format on

}  // namespace

StatoSistema& statoSistema()
{
    // The reset routine calls statoSistema() again and assigns a default-constructed StatoSistema
    // to the same static.
    static const platform::StateReset reset{[] { statoSistema() = {}; }};
    static StatoSistema s;
    return s;
}

ServiziImpostazioni& serviziImpostazioni()
{
    // Same pattern as statoSistema: the reset replaces every installed routine with an empty
    // std::function, and callers skip empty ones.
    static const platform::StateReset reset{[] { serviziImpostazioni() = {}; }};
    static ServiziImpostazioni s;
    return s;
}

std::span<const RigaParametri> tabellaSys()
{
    return kTabellaSys;
}

QString PercorsoFileSys()
{
    return PercorsoSys(u"brvSys.dat"_s);
}

void ImpostaDefaultSistema()
{
    // Table defaults come first; the lines after this override some of them.
    // QRandomGenerator::bounded excludes its upper bound, so the three day counts fall in 1–11,
    // 1–37 and 1–5 instead of the table's 1.
    ImpostaPredefiniti(kTabellaSys);
    Impostazioni& s = impostazioni();
    QRandomGenerator* caso = QRandomGenerator::global();
    s.GiorniSalvataggio1 = int(caso->bounded(1, 12));
    s.GiorniSalvataggio2 = int(caso->bounded(1, 38));
    s.GiorniSalvataggio3 = int(caso->bounded(1, 6));
    riservato(62) = s.MultiutenteOk ? 1 : 0;
    s.CarattereAnteprima = 9;
    s.NumPostazione = 1;
    s.PostazionePrincipaleOk = true;
    s.CartellaRiservata.clear();
    // Entries 6 to 11 are not covered by any table line, so only this clears them.
    for (std::size_t i = 6; i < 12; ++i) {
        s.OpzioneSys125[i].clear();
        s.OpzioneSys147[i] = 0;
    }
    statoSistema().compagnoRiga376 = 0;
    ColoriGradienteDefault();
}

void LeggiSys()
{
    // Starting from the defaults means any line the file lacks, or a file that cannot be opened,
    // leaves the default in place.
    ImpostaDefaultSistema();
    StatoSistema& stato = statoSistema();
    LettoreParametri f;
    const QString nome = PercorsoFileSys();
    if (ApriFileParametri(f, stato.SysCaricatoOk, nome, true)) {
        // The error record is cleared first, so SegnalaDatiErrati reports only what this file got
        // wrong.
        statoNumeri().UltimoTestoErrato.clear();
        f.azzeraDatiErrati();
        LeggiRighe(f, kTabellaSys);
        SegnalaDatiErrati(f.datiErrati(), NomeFileDaPercorso(nome));
    }
    Impostazioni& s = impostazioni();
    const Impostazioni predefinite;
    // An empty backup folder falls back to its built-in name, such as ".Salva1".
    if (s.CartellaSalvataggio1.isEmpty())
        s.CartellaSalvataggio1 = predefinite.CartellaSalvataggio1;
    if (s.CartellaSalvataggio2.isEmpty())
        s.CartellaSalvataggio2 = predefinite.CartellaSalvataggio2;
    if (s.CartellaSalvataggio3.isEmpty())
        s.CartellaSalvataggio3 = predefinite.CartellaSalvataggio3;
    // The folders come after the table. PostazionePrincipaleOk is computed from the NumPostazione
    // just read, and is true only for station 1 in multi-user mode.
    LeggiCartelleSistema();
    s.PostazionePrincipaleOk = s.MultiutenteOk && s.NumPostazione == 1;
    // The shared file is read after the local one, so its values overwrite those of "brvSys.dat".
    // The exchange rate set next is fixed whatever any file holds.
    LeggiSysMul();
    s.CambioLireEuro = 1936.27;
    if (serviziImpostazioni().ImpostaOrdineColonne)
        serviziImpostazioni().ImpostaOrdineColonne();
    // Runs after the shared file, so the OpzioneSys071 value that finally won is the one
    // converted.
    AdeguaParametroVersione();
    if (stato.testoRiservato[29].isEmpty())
        stato.testoRiservato[29] = cartelle().CartellaScambio;
}

bool ScriviSysLocale()
{
    ScrittoreParametri f;
    ScriviRighe(f, kTabellaSys);
    // Each result is stored before combining, so "3Dir_Sys.dat" is still written when "brvSys.dat"
    // fails.
    const bool sys = RiscriviFileParametri(f, statoSistema().SysCaricatoOk, PercorsoFileSys());
    const bool cartelle = ScriviCartelleSistema();
    return sys && cartelle;
}

bool ScriviSys()
{
    // Both saves run before the results are combined; a failed local save does not stop the shared
    // one.
    const bool locale = ScriviSysLocale();
    const bool mul = ScriviSysMul();
    return locale && mul;
}

void AdeguaParametroVersione()
{
    Impostazioni& s = impostazioni();
    const int vecchio = s.OpzioneSys071;
    // Old levels 0 and 1 map to 10, and 2, 3 and 4 map to 11, 12 and 13. Any other value, negative
    // or already 10 and up, returns unchanged.
    switch (vecchio) {
        case 0:
        case 1:
            s.OpzioneSys071 = 10;
            break;
        case 2:
            s.OpzioneSys071 = 11;
            break;
        case 3:
            s.OpzioneSys071 = 12;
            break;
        case 4:
            s.OpzioneSys071 = 13;
            break;
        default:
            return;
    }
    // For example, old level 1 with OpzioneSys132 at 0 ends as level 10 with OpzioneSys132 at 10
    // and OpzioneSys144 true. Old level 0 instead sets OpzioneSys132 to 20.
    if (vecchio == 0 && s.OpzioneSys132 <= 0)
        s.OpzioneSys132 = 20;
    if (vecchio == 1) {
        if (s.OpzioneSys132 <= 0)
            s.OpzioneSys132 = 10;
        s.OpzioneSys144 = true;
    }
}

}  // namespace base
