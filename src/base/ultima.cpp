/*
 * Describes the settings file BRVultima.dat as a table of line descriptors, and holds the Ultima
 * object that the table reads into and writes from. Each entry gives the type of its line, a
 * default, how many consecutive lines it covers and an accessor for the value. A value can be a
 * named member (of Ultima, or of the impostazioni or statoRoutineVarie objects), a slot of
 * testoRiga or numeroRiga, or nothing at all for retired lines. The constexpr builders exist to
 * produce these entries. The shared routines ImpostaPredefiniti, LeggiRighe and ScriviRighe walk
 * the table. LeggiUltima resets to defaults, reads the file and then repairs a few values, and
 * ScriviUltima writes the whole table back.
 */
#include "base/ultima.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/impostazioni_sistema.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "platform/state_reset.h"

using namespace Qt::StringLiterals;

namespace base {

namespace {

using enum TipoRiga;
using U = Ultima;

// Lines without a name keep their value by line number.
constexpr Valore testoRiga()
{
    // Text accessors return a reference, so reading and writing share one function; numeric values
    // need a separate getter and setter.
    Valore v;
    v.testo = [](int i) -> QString& { return ultima().testoRiga[std::size_t(i)]; };
    return v;
}

constexpr Valore numeroRiga()
{
    Valore v;
    v.numero = [](int i) { return ultima().numeroRiga[std::size_t(i)]; };
    v.impostaNumero = [](int i, double x) { ultima().numeroRiga[std::size_t(i)] = x; };
    return v;
}

// Defaults: value 0, one line and no dopo function.
constexpr RigaParametri riga(TipoRiga tipo, Valore v, double predefinito = 0, int righe = 1,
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

constexpr RigaParametri rigaTesto(Valore v, std::u16string_view predefinito = {}, int righe = 1,
                                  void (*dopo)() = nullptr)
{
    RigaParametri r = riga(Testo, v, 0, righe, dopo);
    r.testo = predefinito;
    return r;
}

// Lines kept by line number.
constexpr RigaParametri perRiga(RigaParametri r)
{
    r.perRiga = true;
    return r;
}
constexpr RigaParametri T(std::u16string_view d = {}, int n = 1)
{
    return perRiga(rigaTesto(testoRiga(), d, n));
}
constexpr RigaParametri I(double d = 0, int n = 1)
{
    return perRiga(riga(Intero, numeroRiga(), d, n));
}
constexpr RigaParametri B(bool d, int n = 1)
{
    // Booleans are held in numeroRiga as 1 or 0.
    return perRiga(riga(Bool, numeroRiga(), d ? 1 : 0, n));
}
constexpr RigaParametri N(bool d, int n = 1)
{
    return perRiga(riga(BoolNeg, numeroRiga(), d ? 1 : 0, n));
}
constexpr RigaParametri R(double d, int n = 1)
{
    return perRiga(riga(Reale, numeroRiga(), d, n));
}
constexpr RigaParametri E(double d)
{
    return perRiga(riga(RealeEsponente, numeroRiga(), d));
}

// Retired lines: read and thrown away, written as 0, False or empty.
constexpr RigaParametri X(TipoRiga tipo)
{
    return riga(tipo, Valore{});
}

// Values with a name.
template <auto M>
constexpr Valore val()
{
    // campo binds member pointer M of the object that ultima() returns. The table also calls campo
    // with &impostazioni or &statoRoutineVarie to place lines in those objects.
    return campo<&ultima, M>();
}
template <auto M>
constexpr RigaParametri nT(std::u16string_view d = {}, void (*dopo)() = nullptr)
{
    return rigaTesto(val<M>(), d, 1, dopo);
}
template <auto M>
constexpr RigaParametri nI(double d)
{
    return riga(Intero, val<M>(), d);
}
template <auto M>
constexpr RigaParametri nB(bool d, void (*dopo)() = nullptr)
{
    return riga(Bool, val<M>(), d ? 1 : 0, 1, dopo);
}
template <auto M>
constexpr RigaParametri nN(bool d)
{
    return riga(BoolNeg, val<M>(), d ? 1 : 0);
}
template <auto M>
constexpr RigaParametri nR(double d)
{
    return riga(Reale, val<M>(), d);
}

// Entry k of a seven-entry array.
template <auto M>
constexpr RigaParametri tipo(int k, double d, void (*dopo)() = nullptr)
{
    RigaParametri r = riga(Intero, val<M>(), d, 1, dopo);
    r.base = k;
    return r;
}

template <int K>
AccountPosta& account()
{
    // Each K gives a separate function, whose address campo takes; the table uses K = 0, 1 and 2.
    return ultima().AccountEmail[K];
}
template <int K, auto M>
constexpr Valore acc()
{
    return campo<&account<K>, M>();
}
template <int K>
constexpr RigaParametri metodo()
{
    return riga(Intero, acc<K, &AccountPosta::sendMethod>());
}
template <int K>
constexpr RigaParametri testi()
{
    return rigaTesto(acc<K, &AccountPosta::texts>(), {}, 5);
}
template <int K>
constexpr RigaParametri interi()
{
    return riga(Intero, acc<K, &AccountPosta::ints>(), 0, 4);
}
template <int K>
constexpr RigaParametri interoAggiunto()
{
    return riga(Intero, acc<K, &AccountPosta::extraInt>());
}
template <int K>
constexpr RigaParametri flag(bool d)
{
    return riga(Bool, acc<K, &AccountPosta::flag>(), d ? 1 : 0);
}
template <int K>
constexpr RigaParametri hostImap()
{
    return rigaTesto(acc<K, &AccountPosta::imapHost>());
}
template <int K>
constexpr RigaParametri portaImap()
{
    // An empty table default would otherwise apply; here the default port text is "993".
    return rigaTesto(acc<K, &AccountPosta::imapPort>(), u"993");
}
template <int K>
constexpr RigaParametri interiImap()
{
    return riga(Intero, acc<K, &AccountPosta::imapInts>(), 0, 3);
}

// TestiUltima is held in three blocks: entries 1-10, 21-30, 41-50; then 11-20, 31-40,
// 51-60; then 61-80.
constexpr RigaParametri testiUltima(int blocco)
{
    Valore v;
    if (blocco == 1)
        v.testo = [](int i) -> QString& {
            // i runs from 0 to 29 within the run. The tens of i are spread 20 entries apart: i =
            // 13 gives 1*20 + 3 = 23, and i = 25 gives 45.
            return ultima().TestiUltima[std::size_t(i / 10 * 20 + i % 10)];
        };
    else if (blocco == 2)
        v.testo = [](int i) -> QString& {
            // Fills the gaps that block 1 leaves: i = 13 gives 20 + 10 + 3 = 33.
            return ultima().TestiUltima[std::size_t(i / 10 * 20 + 10 + i % 10)];
        };
    else
        v.testo = [](int i) -> QString& { return ultima().TestiUltima[std::size_t(60 + i)]; };
    return rigaTesto(v, {}, blocco == 3 ? 20 : 30);
}

// Line 152 holds the flag of line 259 again.
constexpr RigaParametri rigaCome259()
{
    RigaParametri r = riga(Bool, numeroRiga(), 1);
    r.base = 259;
    return r;
}

constexpr RigaParametri modelliRegMultipla(int k)
{
    RigaParametri r = nT<&U::RigheModelliRegMultipla>();
    r.base = k;
    return r;
}

void vero40()
{
    ultima().numeroRiga[40] = 1;
}
void vero45()
{
    ultima().numeroRiga[45] = 1;
}
void veroMostraInfoRtf()
{
    ultima().MostraInfoRtf = true;
}
void copiaCodiceScadenzario()
{
    // The startup code follows the last one used; the description is handled the same way below.
    ultima().CodiceScadenzarioAvvio = ultima().CodiceScadenzarioUltimo;
}
void copiaDescrScadenzario()
{
    ultima().DescrScadenzarioAvvio = ultima().DescrScadenzarioUltimo;
}

void seiSerieSeZero()
{
    for (int& n : ultima().NumeriSerieTipo) {
        if (n == 0)
            n = 6;
    }
}

// clang-format off
const RigaParametri kTabellaUltima[] = {
    riga(Intero, Valore{}, 33),                        // 1: format number
    nB<&U::CalcolatriceScientificaOk>(true),
    B(true), T({}, 10), I(1, 4), T(u"Vendita al dettaglio"), T({}, 4),  // 3-22
    nI<&U::CalcolatriceDecimali>(2),
    nI<&U::ContoRapido1>(0),
    nI<&U::ContoRapido2>(0),
    I(1, 4), T(u"Carico Manuale"), T({}, 4), R(0.1, 2), B(false), I(1), B(true),  // 26-39
    [] { RigaParametri r = B(true); r.dopo = vero40; return r; }(),  // 40
    nT<&U::CodiceScadenzarioUltimo>(u"0001", copiaCodiceScadenzario),
    nT<&U::DescrScadenzarioUltimo>(u"Clienti", copiaDescrScadenzario),
    [] { RigaParametri r = nT<&U::NumContoAttivo>(u"01"); r.tipo = Testo5; return r; }(),
    nT<&U::DesContoAttivo>(u"Cassa"),
    [] { RigaParametri r = B(false); r.dopo = vero45; return r; }(),  // 45
    [] { RigaParametri r = nT<&U::TipContoAttivo>(u"C"); r.tipo = Carattere; return r; }(),
    nI<&U::LarghezzaFoglioOriz>(297),
    nB<&U::RigaSepOrizzontaleOk>(false),
    B(true), B(false),                                 // 49-50
    nT<&U::GruppiSaldiTotali>(u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
    R(0), B(false), I(2),                              // 52-54
    I(1),
    I(15),
    nB<&U::SchedaDescrCodiciOk>(true),                 // 57
    I(10), T(u"Incasso Fattura"), I(10), B(false), B(true), B(false), B(true), B(true),
    B(false), I(8), B(true), T(),                      // 58-69
    B(true), B(true),                                  // 70-71
    B(true), B(true),
    B(false),
    I(0), B(true), B(true), B(true),                   // 75-78
    testiUltima(1),                                    // 79-108
    // Kept in its older form and written back as read: the shared setting in its current
    // form here would be converted again the next time the shared one is empty.
    nT<&U::ParametriRegDocUltima>(),                   // 109
    I(0),                                              // 110
    modelliRegMultipla(0),
    nB<&U::SchedaStampaTotaliOk>(true),                // 112
    T(),
    nB<&U::SchedaBloccaModificaOk>(false),             // 114
    T(), I(1), T(), I(3), T(), B(true), T(), B(true), B(true), B(true),  // 115-124
    nI<&U::UltimoSalvataggio1>(0),                     // 125
    nI<&U::UltimoSalvataggio2>(0),
    nI<&U::UltimoSalvataggio3>(0),
    T(), B(true), T(), B(true), T(), I(45), B(true), B(true), T(u"Pagamento Fattura"), T(),
    I(1),                                              // 128-138
    nT<&U::UltimoUtente>(),
    B(false), B(false),                                // 140-141
    nB<&U::SchedaSaltaAnnotazioneOk>(false),           // 142
    I(0),
    B(false), I(0),                                    // 144-145
    nB<&U::SchedaStampaMittenteOk>(true),              // 146
    nI<&U::SchedaRigheVuote>(3),
    nI<&U::SchedaLunghezzaRicevuta>(21),
    nI<&U::SchedaCopieRicevuta>(2),                    // 149
    E(0),                                              // 150
    B(false),
    rigaCome259(),                                     // 152
    B(false), I(2),
    nI<&U::LarghezzaFoglioVert>(210),                  // 155
    T(), T(),
    T({}, 12),                                         // 158-169
    B(false), I(1), I(16), B(false), B(true), B(true), B(false), B(true), I(2), I(1), I(1),
    T(), T(), I(0), I(2), B(true), B(true), I(0), I(1), B(false),  // 170-189
    nB<&U::MostraInfoRtf>(true, veroMostraInfoRtf),    // 190
    B(true),
    B(false), I(1), B(false),                          // 192-194
    testiUltima(2),                                    // 195-224
    N(false),                                          // 225
    nB<&U::TroncaParoleOk>(false),
    nB<&U::RigaSepVerticaleOk>(false),
    nI<&U::RigheAggiuntive>(1),
    nB<&U::DatiSuPiuRigheOk>(false),
    nB<&U::MostraVersioneAvvioOk>(true),               // 230
    B(false), B(true), T(), T(u"Buono1"), T(), T(), I(0), B(true),  // 231-238
    B(false),
    B(false), B(true), B(false), B(false), B(false), I(8), T(), B(false), I(8), T(),  // 240-249
    nT<&U::SchedaPrefisso>(u"-> "),                    // 250
    I(150), T(u"RiBaCost"), I(115), I(1), I(1), I(1), B(false),  // 251-257
    N(true),
    B(true), B(true),                                  // 259-260
    nB<&U::OrdinaCodiciDescrOk>(false),                // 261
    T(u"ParamImporta"),
    B(false),
    T(), B(true), N(false), I(1), T(u"DatiImportaArt"), I(0), I(0),  // 264-270
    X(Intero),
    R(0), T(), T(),                                    // 272-274
    nT<&U::ModiStampaReport>(),                        // 275
    B(false), B(false), T(), B(false), T(), B(false),  // 276-281
    nT<&U::ColonneStampaScheda>(),                     // 282
    T({}, 2), T(u"SSSSSSNNN"), T({}, 13),              // 283-298
    nT<&U::ColonneStampaAnalisi>(),                    // 299
    T({}, 3),                                          // 300-302
    nT<&U::ColonneStampaBilancio>(),
    T(),
    nT<&U::ColonneStampaRicerca>(),                    // 305
    nT<&U::ColonneStampaSaldiMensili>(),
    nT<&U::ColonneStampaSaldiTotali>(),
    T(), T(u"DatiImportaFor"), T(u"DatiImportaCli"),   // 308-310
    nT<&U::DataProgrammaUltima>(),
    tipo<&U::NumeriSerieTipo>(0, 1), tipo<&U::SerieDefaultTipo>(0, 0),  // 312-313
    tipo<&U::NumeriSerieTipo>(1, 1), tipo<&U::SerieDefaultTipo>(1, 0),
    tipo<&U::NumeriSerieTipo>(2, 1), tipo<&U::SerieDefaultTipo>(2, 0),
    tipo<&U::NumeriSerieTipo>(3, 1), tipo<&U::SerieDefaultTipo>(3, 0),
    tipo<&U::NumeriSerieTipo>(4, 1), tipo<&U::SerieDefaultTipo>(4, 0),
    tipo<&U::NumeriSerieTipo>(5, 1), tipo<&U::SerieDefaultTipo>(5, 0),
    tipo<&U::NumeriSerieTipo>(6, 1), tipo<&U::SerieDefaultTipo>(6, 0, seiSerieSeZero),  // 325
    nT<&U::NomeArchivioPersonale>(u"CONTATTI"),
    T(),
    testiUltima(3),                                    // 328-347
    I(0), T(), I(1),                                   // 348-350
    rigaTesto(campo<&impostazioni, &Impostazioni::CartellaCsv>()),  // 351
    nT<&U::ColonneEsportazione>(),
    nB<&U::EsportaLarghezzaFissaOk>(false),
    nB<&U::EsportaNomiCampiOk>(false),
    nI<&U::DelimitatoreEsportazione>(2),
    nI<&U::QualificatoreEsportazione>(0),
    nT<&U::CartellaEsportazione>(),
    T(u"Incasso Fattura"), T(u"Pagamento Fattura"),    // 358-359
    T(),                                               // 360
    X(BoolNeg),
    X(BoolNeg),
    N(false), N(true), N(true), N(true), I(0), I(2), N(true), T(), T(), R(0.1),  // 363-372
    nT<&U::FileEsportazione>(),
    nB<&U::StessoFileEsportazioneOk>(false),
    T(),                                               // 375
    I(0),
    N(true), N(true), T(),                             // 377-379
    nB<&U::DialoghiFileStdOk>(false),                  // 380
    nB<&U::SchedaStampaTabellareOk>(false),            // 381
    B(false),
    modelliRegMultipla(1),                             // 383
    X(Testo),
    I(0), T(), B(false),                               // 385-387
    nN<&U::ColoriCodiciOk>(true),
    N(true), N(true), B(false), I(2), I(12), B(false), T(), B(false),  // 389-396
    I(0),
    T(), B(true),                                      // 398-399
    riga(Intero, campo<&statoRoutineVarie, &StatoRoutineVarie::TipoListaUltima>()),  // 400
    I(0), I(0), I(0), I(0), T(u"Scarico merce invendibile"),  // 401-405
    B(true),
    I(0), I(0), B(false), I(1), N(true), N(true), N(true), T(u"0,01"), T(u"0,01"), B(false),
    B(false), B(false), I(0),                          // 407-419
    nB<&U::ColonnaNumProgrOk>(false),                  // 420
    metodo<0>(),
    X(Intero),
    I(0), I(0), T(u"DatiImportaPrs"), N(true), B(true), T(),  // 423-428
    nI<&U::CarattereConfigurazioni>(0),
    N(true), B(false), B(false), T(), B(false),        // 430-434
    nT<&U::ColonneStampaRiepilogo>(),                  // 435
    T(), N(false), I(0), I(0), I(1), I(1), T(), N(true), T(), T(),  // 436-445
    nN<&U::InteressiCapitalizzatiOk>(true),
    nR<&U::TassoInteresse>(5),
    N(true), N(true), B(false, 5),                     // 448-454
    E(1),                                              // 455
    B(false), T(), B(false),
    B(false), B(true), B(true),                        // 459-461
    N(true), N(true), B(false), B(false), I(0),        // 462-466
    B(false),
    I(0),
    B(false),
    I(0), I(0), I(0), B(false), B(true), T(), I(4), I(4), I(1), I(1), I(1), I(1),  // 470-481
    nI<&U::CalcolaDateUnita>(2),
    nI<&U::CalcolaDateNumero>(5),
    I(0),
    N(true), T(), T(), I(0), I(0), R(0), R(0),         // 485-491
    nB<&U::MostraCcOk>(false),                         // 492
    nB<&U::MostraCcnOk>(false),
    N(false),
    N(true), B(true), N(true),                         // 495-497
    nN<&U::InserisciNomeAllegatoOk>(true),             // 498
    N(true), I(0),                                     // 499-500
    N(false), N(true),
    T(), I(1), I(0), B(false), T(), B(false),          // 503-508
    rigaTesto(campo<&statoRoutineVarie, &StatoRoutineVarie::ListaQuattroUltima>()),  // 509
    N(true), T(), T(), I(1), T(),                      // 510-514
    I(0, 7),                                           // 515-521
    nI<&U::NumeriEsportazione>(0),
    B(false),
    nB<&U::EsportazioneStandardOk>(true),
    B(true), B(false),                                 // 525-526
    B(false),
    nI<&U::CanaleTrasmissioneDefault>(0),              // 528
    B(true),
    nN<&U::RicordatiOk>(true),                         // 530
    B(false, 5), I(0), N(true, 8),                     // 531-544
    X(Intero),
    I(0), N(true), N(true),                            // 546-548
    testi<0>(), interi<0>(),                           // 549-557
    nI<&U::LarghezzaAlberoDatSys>(0),
    rigaTesto(val<&U::NomiDatiImportaXml>(), {}, 7),     // 559-565
    B(false), B(true), N(true, 5), T(), B(false), B(false), T(), B(false), B(false), I(2), I(0),
    T(), T(), B(false), T(u"Dichiarazione di conformita"), B(false), N(true),  // 566-586
    X(Intero),
    I(0), N(false),                                    // 588-589
    metodo<1>(), testi<1>(), interi<1>(),              // 590-599
    I(0), N(true), I(0),                               // 600-602
    interoAggiunto<0>(), interoAggiunto<1>(),          // 603-604
    nN<&U::NomiInizialiMaiuscoleOk>(true),
    I(0), I(0),
    nB<&U::PdfSenzaSpaziOk>(false),
    B(false),
    flag<0>(true), flag<1>(false),                     // 610-611
    B(false), T(), B(false), T(),                      // 612-615
    N(true), N(true), N(true), B(false), B(false), B(false),  // 616-621
    N(true), N(true), I(0), T(),                       // 622-625
    B(false), N(true),
    B(false), T(), N(true, 4), T({}, 3), N(true), B(false, 4), I(0, 4), B(false), B(false),
    T(),                                               // 628-648
    hostImap<1>(), portaImap<1>(),                     // 649-650
    T(),
    N(true), N(true), I(2), R(0), R(0), R(0), T(),     // 652-658
    interiImap<1>(),                                   // 659-661
    R(0), R(0), B(false),
    nT<&U::UltimaCartellaManuale>(),                   // 665
    N(true), N(true), B(false),
    N(true),
    I(0),                                              // 670
    nB<&U::SecondaPecOk>(false),
    metodo<2>(), testi<2>(), interi<2>(), interoAggiunto<2>(), flag<2>(true), hostImap<2>(),
    portaImap<2>(), interiImap<2>(),                   // 672-688
    I(0), N(true), I(2), R(0), R(0), R(0), T(), R(0), R(0), B(false), I(0), R(0), B(false),  // 689-701
    B(false),
    B(false),
    N(false), N(true), B(false), I(0), I(0), B(false), B(false), I(0), B(false), B(false),  // 704-713
    nT<&U::ScrittaContoRapido1>(),
    nT<&U::ScrittaContoRapido2>(),
    nB<&U::ApriSchedaRapidaOk>(false),                 // 716
};
// clang-format on

}  // namespace

// The StateReset is built on the first call, before s. Its function, when run, assigns a
// value-initialised Ultima, which does not bring back the table defaults; only
// ImpostaDefaultUltima sets those.
Ultima& ultima()
{
    static const platform::StateReset reset{[] { ultima() = {}; }};
    static Ultima s;
    return s;
}

std::span<const RigaParametri> tabellaUltima()
{
    return kTabellaUltima;
}

QString PercorsoUltima()
{
    return PercorsoSys(u"BRVultima.dat"_s);
}

int RigaPasswordEmailUltima(int k)
{
    constexpr std::array<int, 3> righe = {551, 593, 675};
    // Each value is the line of the third text of an account: 549 + 2, 590 + 1 + 2 and 672 + 1 +
    // 2. at() throws std::out_of_range for any k other than 0, 1 or 2.
    return righe.at(std::size_t(k));
}

QString NomeDatiImportaXml(int n)
{
    // Numbered from 1: n = 1 gives "DatiImportaXml1".
    return u"DatiImportaXml"_s + QString::number(n);
}

void CompletaNomiDatiImportaXml()
{
    auto& nomi = ultima().NomiDatiImportaXml;
    // Only empty entries are filled, so names read from the file are kept.
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        if (nomi[i].isEmpty())
            nomi[i] = NomeDatiImportaXml(int(i) + 1);
    }
}

void ImpostaDefaultUltima()
{
    // The table defaults come first. The lines below set values the table cannot express, or that
    // lie outside it.
    ImpostaPredefiniti(kTabellaUltima);
    Ultima& s = ultima();
    s.TestiUltima[20] = u"F24"_s;
    for (std::size_t i = 0; i < s.NomiDatiImportaXml.size(); ++i)
        s.NomiDatiImportaXml[i] = NomeDatiImportaXml(int(i) + 1);
    // A work date key of zero or less means no work date is set, and the clock's date is used
    // instead.
    int chiave = statoDate().ChiaveDataLavoro;
    if (chiave <= 0) {
        const QDate oggi = dataOrologio();
        chiave = ChiaveData(oggi.day(), oggi.month(), oggi.year());
    }
    s.UltimoSalvataggio1 = chiave;
    s.UltimoSalvataggio2 = chiave;
    s.UltimoSalvataggio3 = chiave;
    s.CodiceScadenzarioAvvio = s.CodiceScadenzarioUltimo;
    s.DescrScadenzarioAvvio = s.DescrScadenzarioUltimo;
    s.FoglioOrizzontaleOk = false;
    s.InterlineaAnteprima = 1;
    s.ModoStampaTabellare = false;
    s.SchedaUnicaOk = false;
    s.stampaDocumentiOk = false;
}

void LeggiUltima(const QString& nome)
{
    // Values that the file does not supply keep these defaults.
    ImpostaDefaultUltima();
    Ultima& s = ultima();
    // An empty name means the standard file. Errors in the data are reported only for that file.
    const bool predefinito = nome.isEmpty();
    const QString percorso = predefinito ? PercorsoUltima() : nome;
    LettoreParametri f;
    // The reading and the repairs inside this block happen only when the file opens.
    if (ApriFileParametri(f, s.UltimaCaricatoOk, percorso, predefinito)) {
        statoNumeri().UltimoTestoErrato.clear();
        f.azzeraDatiErrati();
        LeggiRighe(f, kTabellaUltima);
        ImpostaListaDefaultUltima();
        // The hook is optional and is checked before the call.
        if (serviziImpostazioni().ImpostaServerImap)
            serviziImpostazioni().ImpostaServerImap();
        if (predefinito)
            SegnalaDatiErrati(f.datiErrati(), u"BRVultima.dat"_s);
        if (s.testoRiga[252].isEmpty())
            s.testoRiga[252] = u"RiBaCost"_s;
        CompletaNomiDatiImportaXml();
    }
    // These repairs run even when no file was read. Since the table defaults are 0, a fresh state
    // ends with ContoRapido1 = 1 and ContoRapido2 = 2.
    if (s.ContoRapido1 < 1)
        s.ContoRapido1 = 1;
    if (s.ContoRapido2 < 1)
        s.ContoRapido2 = 2;
    if (s.ScrittaContoRapido1.isEmpty())
        s.ScrittaContoRapido1 = u"Cassa"_s;
    if (s.ScrittaContoRapido2.isEmpty())
        s.ScrittaContoRapido2 = u"Banca"_s;
    // The last user is forgotten unless RicordatiOk is set.
    if (!s.RicordatiOk)
        s.UltimoUtente.clear();
    for (std::size_t i = 0; i < s.NumeriSerieTipo.size(); ++i) {
        // With a single series, the default series is forced to 0: NumeriSerieTipo[3] == 1 sets
        // SerieDefaultTipo[3] = 0.
        if (s.NumeriSerieTipo[i] == 1)
            s.SerieDefaultTipo[i] = 0;
    }
}

bool ScriviUltima()
{
    ScrittoreParametri f;
    // Every line of the table is written, retired ones included, and all of them go into one file.
    ScriviRighe(f, kTabellaUltima);
    return RiscriviFileParametri(f, ultima().UltimaCaricatoOk, PercorsoUltima());
}

bool updateUltima(const std::function<void(Ultima&)>& cambia)
{
    // cambia edits the live object. The whole file is then rewritten, and the result is
    // ScriviUltima's, whatever cambia changed.
    cambia(ultima());
    return ScriviUltima();
}

}  // namespace base
