/*
 * Describes, one row per line, the document parameters file and the smaller per-workstation file,
 * and uses those row tables to set defaults on ParametriDocumento and to read and write it.
 * LeggiParametriDocumento applies the defaults, reads the file and records whether the reading
 * succeeded. When no layout is named, it fills in the layout names and saves at once. It then
 * applies the post-reading rules and reads the workstation file. SalvaParametriDocumento uses the
 * recorded success to decide on backup copies. The layout-name helpers treat "-" as "no layout",
 * and parametriCorrenti holds the parameters of the current document type.
 */
#include "docprint/parametri_documento.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/file_parametri.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "docprint/file_layout.h"
#include "docprint/layout.h"
#include "docprint/valori_layout.h"
#include "docstore/campi_doc.h"
#include "docstore/edi_corrente.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/accessi.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using P = ParametriDocumento;
using D = docstore::DocTypeParams;

constexpr int kDatiAgg = 33;
constexpr int kElenco = 12;
constexpr int kTestiFE = 99;
/// The type keeps its own additional-data names.
constexpr int kRigaNomiPropri = 214;

bool tipoIn(int tipo, std::initializer_list<int> tipi)
{
    return std::find(tipi.begin(), tipi.end(), tipo) != tipi.end();
}

// ---- The line table -------------------------------------------------------------------------

// Rows in file order; every row reads only while the file has lines left, so that an older,
// shorter file keeps the defaults of the lines it lacks.
class Tabella {
public:
    // Every row becomes optional, and the running line counter advances by the row's line count,
    // so linea() is always the next line number.
    void agg(base::RigaParametri r)
    {
        r.facoltativo = true;
        m_linea += r.righe;
        m_righe.push_back(r);
    }
    /// n lines of one kind kept by line number.
    void numeri(base::TipoRiga tipo, int n, double predefinito = 0)
    {
        base::RigaParametri r = riga(tipo, membro<&P::numero>(), predefinito, n);
        r.perRiga = true;
        agg(r);
    }
    void testi(int n, std::u16string_view predefinito = {})
    {
        base::RigaParametri r = testo(membro<&P::testo>(), predefinito, n);
        r.perRiga = true;
        agg(r);
    }
    // The function is stored as the row's dopoDi and receives the parameters object as void*,
    // which each repair casts back to ParametriDocumento.
    void conRiparazione(base::RigaParametri r, void (*riparazione)(void*))
    {
        r.dopoDi = riparazione;
        agg(r);
    }
    // Sets the element of an array member that a single-line row is bound to.
    static base::RigaParametri elemento(base::RigaParametri r, int indice)
    {
        r.base = indice;
        return r;
    }

    int linea() const { return m_linea; }
    std::vector<base::RigaParametri> m_righe;

private:
    // Starts at 1 because lines are numbered from 1, so after the last row it equals the line
    // count + 1.
    int m_linea = 1;
};

// Written as 0 whatever was read: the archive field numbers of older files.
base::Valore zero()
{
    base::Valore v;
    // Only the writing side is replaced, so the field keeps whatever was read but is written as 0.
    v.numeroDi = [](const void*, int) { return 0.0; };
    v.impostaNumeroDi = [](void*, int, double) {};
    return v;
}

// The title as written: "-" when empty.
base::Valore titoloScritto()
{
    base::Valore scrittura;
    scrittura.testoDi = [](const void* o, int) {
        const QString& t = base::oggetto<P>(o).doc.titolo;
        // A title that TogliSpazi leaves empty is written as "-". A non-empty title is written
        // untouched, spaces included.
        return base::TogliSpazi(t).isEmpty() ? u"-"_s : t;
    };
    return scrittura;
}

// "1" on, "2" off; any other line reads on.
base::Valore numerazioneAlfa()
{
    base::Valore v;
    v.testoDi = [](const void* o, int) {
        return base::oggetto<P>(o).doc.NumerazioneAlfaOk ? u"1"_s : u"2"_s;
    };
    v.impostaTestoDi = [](void* o, int, const QString& s) {
        // Only "2" turns the numbering off; an empty or unknown line turns it on.
        base::oggetto<P>(o).doc.NumerazioneAlfaOk = base::TogliSpazi(s) != u"2"_s;
    };
    return v;
}

void soloCaratteriCodice(void* o)
{
    QString& t = base::oggetto<P>(o).testo[221];
    QString pulito;
    for (const QChar c : std::as_const(t)) {
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
            pulito.append(c);
    }
    t = pulito;
}

void maiuscoloPulito(void* o)
{
    QString& t = base::oggetto<P>(o).testo[501];
    t = base::Maiuscolo(base::TogliSpazi(t));
}

// Two texts each followed by "|"; an empty second one is the first.
void secondoComePrimo(void* o)
{
    QString& t = base::oggetto<P>(o).testo[504];
    // A blank line is left exactly as read.
    if (base::TogliSpazi(t).isEmpty())
        return;
    const QStringList parti = t.split(u'|');
    const QString primo = parti.value(0);
    // Only when the second text is blank is the line rebuilt from the first. For example, "A||"
    // and "A" both become "A|A|", and anything past the second "|" is dropped.
    if (base::TogliSpazi(parti.value(1)).isEmpty())
        t = primo + u'|' + primo + u'|';
}

// The agg calls must follow the file's line order, since a row's line number is the sum of the
// lines before it. Inserting a row shifts every later line and every numero/testo index that uses
// them.
std::vector<base::RigaParametri> costruisciTabella()
{
    Tabella t;
    base::RigaParametri r1 = testo(membro<&P::doc, &D::titolo>());
    r1.scrittura = titoloScritto();
    t.agg(r1);                            // 1
    t.numeri(Reale, 4);                   // 2-5
    for (int k = 0; k < kDatiAgg; ++k) {  // 6-104
        t.agg(Tabella::elemento(testo(membro<&P::doc, &D::NomiDatiAggDoc>()), k));
        t.agg(Tabella::elemento(testo(membro<&P::DidascalieDatiAgg>()), k));
        // The archive field number is read into campiDatiAgg[k] but written as 0.
        base::RigaParametri campo = riga(Intero, membro<&P::campiDatiAgg>());
        campo.scrittura = zero();
        t.agg(Tabella::elemento(campo, k));
    }
    t.numeri(Reale, 1);                                                 // 105
    // numerazioneAlfa both reads and writes this line; a missing line takes "1", which is on.
    t.agg(testo(numerazioneAlfa(), u"1"));                              // 106
    t.numeri(Bool, 1, 1);                                               // 107
    t.numeri(Reale, 1, 1);                                              // 108
    t.numeri(Intero, 1, 1);                                             // 109
    t.numeri(Intero, 1, 6);                                             // 110
    t.agg(testo(membro<&P::modelloPrincipale>(), u"-"));                // 111
    t.agg(testo(membro<&P::modelloDefault>()));                         // 112
    t.numeri(Intero, 1, 1);                                             // 113
    t.numeri(Bool, 1);                                                  // 114
    t.testi(1, u"Lotto");                                               // 115
    t.numeri(Intero, 1);                                                // 116
    t.agg(testo(membro<&P::secondoModello>(), u"-"));                   // 117
    t.agg(riga(Bool, membro<&P::doc, &D::VirgoletteOk>()));             // 118
    t.agg(testo(membro<&P::terzoModello>(), u"-"));                     // 119
    t.numeri(Intero, 1);                                                // 120
    t.agg(testo(membro<&P::quartoModello>(), u"-"));                    // 121
    t.agg(riga(Bool, membro<&P::doc, &D::NoteScontoMerceOk>()));        // 122
    t.agg(testo(membro<&P::schemaPagamenti>()));                        // 123
    t.numeri(Bool, 1);                                                  // 124
    t.testi(1);                                                         // 125
    t.numeri(Intero, 1, 4);                                             // 126
    t.testi(1);                                                         // 127
    t.numeri(Bool, 1);                                                  // 128
    t.testi(1);                                                         // 129
    t.numeri(Intero, 1, 2);                                             // 130
    t.testi(1);                                                         // 131
    t.numeri(Intero, 1);                                                // 132
    t.testi(1);                                                         // 133
    t.numeri(Intero, 1, 1);                                             // 134
    t.numeri(Bool, 3);                                                  // 135-137
    t.numeri(Intero, 2, 1);                                             // 138-139
    t.numeri(Bool, 3);                                                  // 140-142
    t.numeri(Bool, 1, 1);                                               // 143
    t.agg(riga(Bool, membro<&P::doc, &D::GestRitContrDoc>(), 1));       // 144
    t.numeri(Reale, 2);                                                 // 145-146
    t.agg(riga(Reale, membro<&P::doc, &D::IvaContributoDoc>(), 22));    // 147
    t.agg(testo(membro<&P::doc, &D::UnitaSenzaPrezzo>(), u"**"));       // 148
    t.agg(testo(membro<&P::doc, &D::ScrittaSenzaPrezzo>()));            // 149
    t.agg(testo(membro<&P::doc, &D::PrefissoRigaSpeciale>()));          // 150
    t.agg(riga(Bool, membro<&P::doc, &D::PrezzoNascostoUnitaOk>()));    // 151
    t.agg(riga(Bool, membro<&P::doc, &D::SubtotaliRigheOk>()));         // 152
    t.agg(riga(Intero, membro<&P::doc, &D::TipoListinoPersonale>()));   // 153
    t.numeri(Intero, 2);                                                // 154-155
    t.agg(testo(membro<&P::quintoModello>(), u"-"));                    // 156
    t.numeri(Bool, 1);                                                  // 157
    t.numeri(Intero, 1, 2);                                             // 158
    t.numeri(Reale, 4);                                                 // 159-162
    t.agg(riga(Reale, membro<&P::doc, &D::SpesaIncassoMille>()));       // 163
    t.agg(riga(Reale, membro<&P::doc, &D::SpesaIncassoFissa>()));       // 164
    t.agg(testo(membro<&P::doc, &D::PagamentiSpeseIncasso>()));         // 165
    t.agg(riga(Bool, membro<&P::doc, &D::SpeseIncassoAutoOk>()));       // 166
    // 38 flag lines: 5 plus one per additional datum.
    t.numeri(Bool, 5 + kDatiAgg);                                       // 167-204
    t.numeri(Intero, 2);                                                // 205-206
    t.numeri(Bool, 1);                                                  // 207
    t.agg(riga(Intero, membro<&P::doc, &D::GestioneConai>()));          // 208
    t.numeri(Intero, 2);                                                // 209-210
    t.numeri(BoolNeg, 1);                                               // 211
    t.testi(1);                                                         // 212
    t.numeri(Bool, 2);                                                  // 213-214
    t.agg(riga(Intero, membro<&P::doc, &D::TipoContributoDefault>()));  // 215
    t.numeri(Bool, 1);                                                  // 216
    t.agg(riga(BoolNeg, membro<&P::doc, &D::IvaNegativaOk>(), 1));      // 217
    t.numeri(Intero, 1);                                                // 218
    t.agg(riga(Bool, membro<&P::doc, &D::SpeseIncassoSuVarie>()));      // 219
    t.numeri(Intero, 1);                                                // 220
    base::RigaParametri r221 = testo(membro<&P::testo>());
    r221.perRiga = true;
    t.conRiparazione(r221, soloCaratteriCodice);  // 221
    t.numeri(Bool, 1);                            // 222
    t.numeri(Intero, 1);                          // 223
    t.numeri(Bool, 2);                            // 224-225
    t.numeri(Intero, 1);                          // 226
    t.numeri(Bool, 1, 1);                         // 227
    t.numeri(Bool, 3);                            // 228-230
    t.numeri(Intero, 1);                          // 231
    t.numeri(Bool, 2);                            // 232-233
    t.testi(1);                                   // 234
    // Elements 0-5 of elencoTesto1 and elencoNumero alternate, two lines per element.
    for (int k = 0; k < 6; ++k) {                 // 235-246
        t.agg(Tabella::elemento(testo(membro<&P::elencoTesto1>()), k));
        t.agg(Tabella::elemento(riga(Intero, membro<&P::elencoNumero>()), k));
    }
    t.numeri(Bool, 2);                    // 247-248
    t.testi(2);                           // 249-250
    t.numeri(Bool, 1);                    // 251
    t.numeri(Intero, 8);                  // 252-259
    t.numeri(Bool, 1, 1);                 // 260
    t.testi(1);                           // 261
    // Each pass adds one text line and one flag line: k = 0 gives 262 and 263, and k = 98 gives
    // 458 and 459.
    for (int k = 0; k < kTestiFE; ++k) {  // 262-459
        t.testi(1);
        t.numeri(Bool, 1);
    }
    t.numeri(Bool, 1);                                                  // 460
    t.numeri(Intero, 1);                                                // 461
    t.agg(riga(Bool, membro<&P::doc, &D::SpeseIncassoPerScadenza>()));  // 462
    t.numeri(Intero, 4);                                                // 463-466
    t.testi(2);                                                         // 467-468
    t.numeri(Bool, 1);                                                  // 469
    t.numeri(Intero, 1, 3);                                             // 470
    t.numeri(Reale, 1);                                                 // 471
    t.agg(riga(Bool, membro<&P::doc, &D::RitenutaParzialeOk>()));       // 472
    t.numeri(BoolNeg, 1, 1);                                            // 473
    t.numeri(Intero, 1, 1);                                             // 474
    t.numeri(Intero, 1);                                                // 475
    t.numeri(Bool, 1);                                                  // 476
    t.numeri(Intero, 1, -1);                                            // 477
    t.numeri(Reale, 1);                                                 // 478
    t.numeri(Bool, 1);                                                  // 479
    t.numeri(BoolNeg, 3, 1);                                            // 480-482
    t.numeri(Bool, 4);                                                  // 483-486
    base::RigaParametri secondi = testo(membro<&P::elencoTesto2>(), {}, 6);
    t.agg(secondi);        // 487-492
    t.numeri(Bool, 1, 1);  // 493
    t.numeri(Bool, 2);     // 494-495
    t.numeri(Intero, 3);   // 496-498
    t.numeri(Bool, 1);     // 499
    t.testi(1);            // 500
    base::RigaParametri r501 = testo(membro<&P::testo>());
    r501.perRiga = true;
    t.conRiparazione(r501, maiuscoloPulito);  // 501
    t.numeri(Bool, 2);                        // 502-503
    base::RigaParametri r504 = testo(membro<&P::testo>());
    r504.perRiga = true;
    t.conRiparazione(r504, secondoComePrimo);                          // 504
    t.numeri(Bool, 2);                                                 // 505-506
    t.testi(1);                                                        // 507
    t.numeri(Intero, 2);                                               // 508-509
    t.numeri(Bool, 1);                                                 // 510
    t.testi(1);                                                        // 511
    t.numeri(Intero, 1);                                               // 512
    t.agg(riga(Intero, membro<&P::doc, &D::ControlloSequenzaDoc>()));  // 513
    t.numeri(Bool, 3);                                                 // 514-516
    t.numeri(Intero, 2);                                               // 517-518
    t.numeri(Bool, 1);                                                 // 519
    t.numeri(Intero, 1);                                               // 520
    t.numeri(Bool, 2);                                                 // 521-522
    t.numeri(Intero, 1);                                               // 523
    t.numeri(Bool, 1);                                                 // 524
    t.agg(riga(Intero, membro<&P::doc, &D::DatoAggModulo>()));         // 525
    t.numeri(Intero, 1);                                               // 526
    // Elements 6-11 add a second text, so each takes three lines, for example 527-529 for element
    // 6.
    for (int k = 6; k < kElenco; ++k) {                                // 527-544
        t.agg(Tabella::elemento(testo(membro<&P::elencoTesto1>()), k));
        t.agg(Tabella::elemento(riga(Intero, membro<&P::elencoNumero>()), k));
        t.agg(Tabella::elemento(testo(membro<&P::elencoTesto2>()), k));
    }
    t.numeri(Bool, 1);                                           // 545
    t.numeri(Intero, 1);                                         // 546
    t.agg(riga(Reale, membro<&P::doc, &D::IvaBolliDoc>()));      // 547
    t.testi(1);                                                  // 548
    t.numeri(Intero, 2);                                         // 549-550
    t.agg(testo(membro<&P::doc, &D::NomeCfgColli>()));           // 551
    t.numeri(Bool, 2);                                           // 552-553
    t.agg(riga(Bool, membro<&P::doc, &D::StampaTabVuotiOk>()));  // 554
    t.numeri(Bool, 1);                                           // 555
    t.testi(1);                                                  // 556
    t.numeri(Intero, 1);                                         // 557
    // Checks in debug builds that the rows end exactly at line RigheParametriDoc.
    Q_ASSERT(t.linea() == RigheParametriDoc + 1);
    return std::move(t.m_righe);
}

// Built once, on the first call, and shared by reading, writing and defaults.
const std::vector<base::RigaParametri>& tabellaParametri()
{
    static const std::vector<base::RigaParametri> tabella = costruisciTabella();
    return tabella;
}

std::vector<base::RigaParametri> costruisciPostazione()
{
    std::vector<base::RigaParametri> righe;
    auto numeri = [&](base::TipoRiga tipo, double predefinito = 0) {
        base::RigaParametri r = riga(tipo, membro<&P::numeroPostazione>(), predefinito);
        r.perRiga = true;
        r.facoltativo = true;
        righe.push_back(r);
    };
    auto testi = [&] {
        base::RigaParametri r = testo(membro<&P::testoPostazione>());
        r.perRiga = true;
        r.facoltativo = true;
        righe.push_back(r);
    };
    numeri(Bool);        // 1
    numeri(Intero);      // 2
    numeri(Intero);      // 3
    numeri(Intero);      // 4
    numeri(Bool);        // 5
    numeri(BoolNeg, 1);  // 6
    numeri(Intero);      // 7
    numeri(Bool);        // 8
    numeri(Bool);        // 9
    testi();             // 10
    numeri(Bool);        // 11
    testi();             // 12
    numeri(Intero);      // 13
    numeri(Intero);      // 14
    numeri(Bool);        // 15
    return righe;
}

const std::vector<base::RigaParametri>& tabellaPostazione()
{
    static const std::vector<base::RigaParametri> tabella = costruisciPostazione();
    return tabella;
}

EsitoParametri leggiRighe(std::span<const base::RigaParametri> tabella, QStringList righe,
                          ParametriDocumento& p)
{
    EsitoParametri esito;
    // Counts the lines the file gave, before any parsing, which LeggiParametriDocumento compares
    // with RigheMinimeParametriDoc.
    esito.righe = int(righe.size());
    base::LettoreParametri f(std::move(righe));
    base::LeggiRighe(f, tabella, p);
    esito.datiErrati = f.datiErrati();
    return esito;
}

// Type 4 and any type outside 1-7 take "Preventivo". For example, type 3 with ordiniLavoriOk gives
// "O-Lavori", which becomes "O-Lavori Def" as the default layout name.
QString nomeDefaultLayout(int tipo, const ContestoParametri& c)
{
    switch (tipo) {
        case 1:
            return u"Fattura"_s;
        case 2:
        case 6:
            return c.ddtProformaOk ? u"F-Proforma"_s : u"DdT"_s;
        case 3:
        case 7:
            return c.ordiniLavoriOk ? u"O-Lavori"_s : u"Ordine"_s;
        case 5:
            return u"Fattura Acq"_s;
        default:
            return u"Preventivo"_s;
    }
}

QString* nomeModello(ParametriDocumento& p, int i)
{
    // The order in which the default layouts are looked for: fifth, main, second, third,
    // fourth.
    switch (i) {
        case 0:
            return &p.quintoModello;
        case 1:
            return &p.modelloPrincipale;
        case 2:
            return &p.secondoModello;
        case 3:
            return &p.terzoModello;
        // Any index from 4 upward gives the fourth layout.
        default:
            return &p.quartoModello;
    }
}

// Looks for name + ".Pdp", ignoring case, in three folders in turn: the parameters folder, the
// print-modules folder, and the custom-modules folder. The last is searched only when custom
// modules are on and their folder is named.
bool esisteLayout(const QString& nome)
{
    const QString file = nome + u".Pdp"_s;
    if (platform::existsNoCase(base::UnisciPercorso(base::cartelle().CartellaParametri, file)))
        return true;
    if (platform::existsNoCase(base::UnisciPercorso(base::CartellaModuliStampa(), file)))
        return true;
    const ModuliPersonalizzati& m = moduliPersonalizzati();
    return m.ModuliPersonalizzatiOk && !m.CartellaModuliPersonalizzati.isEmpty() &&
           platform::existsNoCase(base::UnisciPercorso(m.CartellaModuliPersonalizzati, file));
}

/// The files of a folder matching the pattern, without case, sorted by name without case
/// as a Windows folder lists them.
QStringList fileCorrispondenti(const QString& cartella, const QString& modello)
{
    QDir dir(platform::findExistingPath(cartella));
    return dir.entryList({modello}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString nomeProprio(const QString& file)
{
    // Drops the extension, lower-cases the rest and capitalises the first character, so
    // "FAT001.PDP" becomes "Fat001". An empty name stays empty.
    const QString nome = base::TogliEstensione(file).toLower();
    return nome.isEmpty() ? nome : nome.left(1).toUpper() + nome.mid(1);
}

void riempiDaFissi(QString& nome, const QString& modello)
{
    // Takes the first match, in name order without case, and leaves nome unchanged when there is
    // none.
    const QStringList trovati =
        fileCorrispondenti(base::CartellaODati(base::cartelle().CartellaParametri), modello);
    if (!trovati.isEmpty())
        nome = base::TogliEstensione(trovati.first());
}

// Whether the last reading of each parameters file found the file itself (not its "Old"
// copy, not an empty file): only such a file is worth copying over the backups. Keyed by
// the path without case, as file names from data are.
QHash<QString, bool>& letturaRiuscita()
{
    // The reset lambda empties the map; it is registered on the first call.
    static const platform::StateReset reset{[] { letturaRiuscita() = {}; }};
    static QHash<QString, bool> lette;
    return lette;
}

QString chiaveFile(const QString& file)
{
    // Absolute, cleaned and lower-cased, so the same file reached by different paths or letter
    // case shares one key.
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath()).toLower();
}

}  // namespace

ContestoParametri contestoParametriCorrente()
{
    ContestoParametri c;
    c.tipo = docstore::stato().TipoDocCorrente;
    c.serie = docstore::SerieDoc(c.tipo);
    c.annoLavoro = base::statoDate().AnnoLavoro;
    // The archive is looked up when the file is read: start-up may load it after this.
    c.nomeCampoArchivio = [tipo = c.tipo](int n) {
        return NomeCampoArchivio(ArchivioAnagraficaRun(tipo), n);
    };
    return c;
}

// Clears p, applies the type's document defaults and then the defaults of both row tables, and
// finally overrides particular lines by type.
void ImpostaDefaultParametriDocumento(ParametriDocumento& p, const ContestoParametri& c)
{
    p = ParametriDocumento{};
    p.doc = docstore::ParametriDefault(c.tipo);
    base::ImpostaPredefiniti(tabellaParametri(), p);
    base::ImpostaPredefiniti(tabellaPostazione(), p);
    const int t = c.tipo;
    p.doc.titolo = docstore::ParametriDefault(t).titolo;
    p.modelloDefault = nomeDefaultLayout(t, c) + u" Def"_s;
    // Invoices are types 1 and 5. Types 1, 2, 5 and 6 also get the transport lines.
    const bool fatture = tipoIn(t, {1, 5});
    const bool conTrasporto = tipoIn(t, {1, 2, 5, 6});
    p.numero[120] = fatture ? 1 : 0;
    p.numero[135] = fatture;
    p.numero[136] = conTrasporto;
    p.numero[140] = fatture;
    p.numero[141] = fatture;
    p.numero[205] = conTrasporto ? 1 : 0;
    p.numero[211] = conTrasporto;
    p.testo[212] = tipoIn(t, {1, 2}) ? docstore::SuffissoSerieDoc(c.serie) : QString();
    // Invoices get 3 only from work year 2019 on; every other case gets 0.
    p.numero[231] = c.annoLavoro >= 2019 && fatture ? 3 : 0;
    p.numero[233] = c.opzioneSistema233;
    p.testo[234] = c.testoSistema234;
}

EsitoParametri LeggiRigheParametri(QByteArrayView bytes, ParametriDocumento& p)
{
    // The bytes are split into CP1252 text lines before the rows read them.
    return leggiRighe(tabellaParametri(), platform::splitCp1252Lines(bytes), p);
}

QByteArray BytesParametri(const ParametriDocumento& p)
{
    return base::BytesTabella(tabellaParametri(), p);
}

EsitoParametri LeggiRighePostazione(QByteArrayView bytes, ParametriDocumento& p)
{
    return leggiRighe(tabellaPostazione(), platform::splitCp1252Lines(bytes), p);
}

QByteArray BytesPostazione(const ParametriDocumento& p)
{
    return base::BytesTabella(tabellaPostazione(), p);
}

void DidascalieDaCampiArchivio(ParametriDocumento& p, const ContestoParametri& c)
{
    // An additional datum with archive field 1 or more gets its caption from the archive's field
    // name; for example, a field named "Zona" gives "[Zona]". An empty name or a missing lookup
    // leaves the caption as read.
    for (int k = 0; k < kDatiAgg; ++k) {
        const int campo = p.campiDatiAgg[std::size_t(k)];
        if (campo >= 1 && c.nomeCampoArchivio) {
            const QString nome = c.nomeCampoArchivio(campo);
            if (!nome.isEmpty())
                p.DidascalieDatiAgg[std::size_t(k)] = u'[' + nome + u']';
        }
    }
}

// Applied after every reading, so these values win over the file's.
void RegoleDopoLettura(ParametriDocumento& p, const ContestoParametri& c)
{
    const int t = c.tipo;
    DidascalieDaCampiArchivio(p, c);
    if (t == 1)
        p.numero[107] = 1;
    if (base::TogliSpazi(p.schemaPagamenti).isEmpty())
        p.schemaPagamenti = u"SSSS"_s;
    if (tipoIn(t, {1, 2, 5, 6}) && p.numero[205] < 1)
        p.numero[205] = 1;
    const int sequenza = tipoIn(t, {1, 2}) ? 1 : 2;
    if (p.doc.ControlloSequenzaDoc < 1)
        p.doc.ControlloSequenzaDoc = sequenza;
    if (p.numero[557] < 1)
        p.numero[557] = sequenza;
    // Anything below 15 becomes 60: 14 turns into 60, while 15 stays.
    if (p.numero[475] < 15)
        p.numero[475] = 60;
    if (c.codiceArticoloFEOk) {
        p.numero[470] = 3;
        p.numero[260] = 1;
        p.testo[261] = u"Codice Articolo"_s;
    }
}

QString NomeFilePostazione(const QString& file)
{
    return shell::NomeFileUtente(file, QString());
}

ParametriDocumento LeggiParametriDocumento(const QString& file, const ContestoParametri& c)
{
    ParametriDocumento p;
    ImpostaDefaultParametriDocumento(p, c);
    base::LettoreParametri f;
    bool caricatoOk = false;
    EsitoParametri esito;
    const bool letto = base::ApriFileParametri(f, caricatoOk, file, false);
    // Records the outcome even when the file could not be opened, so a later save of this path
    // knows whether to copy over the backups.
    letturaRiuscita()[chiaveFile(file)] = caricatoOk;
    if (letto) {
        // Lines the file lacks keep the defaults set above, because every row is optional.
        esito = leggiRighe(tabellaParametri(), f.righe(), p);
        base::SegnalaDatiErrati(esito.datiErrati, file);
    }
    DidascalieDaCampiArchivio(p, c);
    // Both names are "-" when the file named no layouts or lacked those lines. In that case the
    // layouts are looked up, the additional-data names are loaded from the default layout, and the
    // file is saved straight away.
    if (p.quintoModello == u"-"_s && p.modelloPrincipale == u"-"_s) {
        (void)CercaModelliDefault(p, c.tipo, true);
        (void)LoadLayoutNames(p, p.modelloDefault, u"Pdp"_s, false);
        (void)SalvaParametriDocumento(file, p);
    }
    // Runs after the layout search, so its overrides, the captions included, are applied last.
    RegoleDopoLettura(p, c);
    base::LettoreParametri fp;
    bool postazioneOk = false;
    // The workstation file is read after the rules, so its values are never changed by them.
    if (base::ApriFileParametri(fp, postazioneOk, NomeFilePostazione(file), false))
        (void)leggiRighe(tabellaPostazione(), fp.righe(), p);
    // A file with fewer than RigheMinimeParametriDoc lines, or whose title is blank after reading,
    // counts as incomplete. A file that could not be read at all raises no error.
    const bool incompleto =
        esito.righe < RigheMinimeParametriDoc || base::TogliSpazi(p.doc.titolo).isEmpty();
    if (letto && incompleto && c.livelloParametri < 2)
        base::ErroreTr(u"Il programma non è riuscito a caricare i \"Parametri del documento\""_s);
    return p;
}

platform::Result SalvaParametriDocumento(const QString& file, const ParametriDocumento& p)
{
    base::ScrittoreParametri w;
    base::ScriviRighe(w, tabellaParametri(), p);
    // A path never read through LeggiParametriDocumento counts as not read, so it is written
    // without copying over its backups.
    const bool copie = letturaRiuscita().value(chiaveFile(file), false);
    // When the main file fails, the workstation file is not written, and the failure names the
    // main file.
    if (!base::RiscriviFileParametri(w, copie, file)) {
        base::MostraErrore(u"Nel salvataggio dei parametri del documento "_s + file);
        return platform::Result::failure(u"Salvataggio non riuscito"_s, file);
    }
    base::ScrittoreParametri wp;
    base::ScriviRighe(wp, tabellaPostazione(), p);
    const QString postazione = NomeFilePostazione(file);
    // The workstation file is always rewritten without the backup copies.
    if (!base::RiscriviFileParametri(wp, false, postazione)) {
        base::MostraErrore(u"Nel salvataggio dei parametri del documento "_s + postazione);
        return platform::Result::failure(u"Salvataggio non riuscito"_s, postazione);
    }
    return platform::Result::success();
}

bool CercaModelliDefault(ParametriDocumento& p, int tipo, bool nomiFissi)
{
    constexpr int kNomi = 5;
    for (int i = 0; i < kNomi; ++i) {
        // Names that are blank or have no layout file in any searched folder become "-", which
        // marks a free slot.
        QString& nome = *nomeModello(p, i);
        if (base::TogliSpazi(nome).isEmpty() || !esisteLayout(nome))
            nome = u"-"_s;
    }
    // Invoices use 'F', delivery notes 'D', orders 'O', and every other type 'P'.
    QChar lettera = u'P';
    if (tipoIn(tipo, {1, 5}))
        lettera = u'F';
    else if (tipoIn(tipo, {2, 6}))
        lettera = u'D';
    else if (tipoIn(tipo, {3, 7}))
        lettera = u'O';
    const QStringList trovati =
        fileCorrispondenti(base::CartellaModuliStampa(), QString(lettera) + u"*.Pdp"_s);
    bool riempito = false;
    qsizetype prossimo = 0;
    for (int i = 0; i < kNomi; ++i) {
        QString& nome = *nomeModello(p, i);
        if (nome != u"-"_s)
            continue;
        // Skips files whose proper name matches the fifth layout, but never the last file of the
        // list.
        while (prossimo < trovati.size() - 1 &&
               nomeProprio(trovati.at(prossimo)).compare(p.quintoModello, Qt::CaseInsensitive) == 0)
            ++prossimo;
        // Free slots are filled in lookup order from the sorted files, and the slots left over
        // once the files run out become empty rather than "-". For example, with F01.pdp and
        // F02.pdp and all slots free, the fifth layout becomes "Fat01"-style "F01", the main one
        // "F02", and the second, third and fourth are cleared.
        if (prossimo < trovati.size()) {
            nome = nomeProprio(trovati.at(prossimo++));
            riempito = true;
        } else {
            nome.clear();
        }
    }
    // The fixed names may replace a slot already filled above; they are searched in the data
    // folder of the parameters folder.
    if (nomiFissi) {
        if (tipoIn(tipo, {1, 5}))
            riempiDaFissi(p.quartoModello, u"FAT058*.pdp"_s);
        else if (tipo == 4)
            riempiDaFissi(p.quintoModello, u"PRE023*.pdp"_s);
    }
    // True only when a slot was filled from the print-modules folder.
    return riempito;
}

std::array<QString, 6> NomiModuli(const ParametriDocumento& p)
{
    // The default layout comes first, then the five layouts in lookup order. ImpostaNomiModuli
    // takes the same order.
    return {p.modelloDefault, p.quintoModello, p.modelloPrincipale,
            p.secondoModello, p.terzoModello,  p.quartoModello};
}

void ImpostaNomiModuli(ParametriDocumento& p, const std::array<QString, 6>& nomi)
{
    p.modelloDefault = nomi[0];
    p.quintoModello = nomi[1];
    p.modelloPrincipale = nomi[2];
    p.secondoModello = nomi[3];
    p.terzoModello = nomi[4];
    p.quartoModello = nomi[5];
}

// Module 1 is the default layout and modules 2-6 follow the NomiModuli order. Any other number, or
// a name that is "-" after TogliSpazi, gives an empty string.
QString NomeModuloStampa(const ParametriDocumento& p, int modulo)
{
    const QString* nome = nullptr;
    switch (modulo) {
        case 1:
            nome = &p.modelloDefault;
            break;
        case 2:
            nome = &p.quintoModello;
            break;
        case 3:
            nome = &p.modelloPrincipale;
            break;
        case 4:
            nome = &p.secondoModello;
            break;
        case 5:
            nome = &p.terzoModello;
            break;
        case 6:
            nome = &p.quartoModello;
            break;
        default:
            return {};
    }
    const QString n = base::TogliSpazi(*nome);
    return n == u"-"_s ? QString() : n;
}

ParametriDocumento& parametriCorrenti()
{
    // One instance for the whole program; the reset lambda replaces it with empty parameters.
    static const platform::StateReset reset{[] { parametriCorrenti() = {}; }};
    static ParametriDocumento p;
    return p;
}

void CaricaParametriTipoDocumento()
{
    const ContestoParametri c = contestoParametriCorrente();
    ParametriDocumento& p = parametriCorrenti();
    // The file is named by the type and series of the current document, and its document part is
    // copied into the shared document state.
    p = LeggiParametriDocumento(docstore::NomeFileSysDoc(c.tipo, c.serie), c);
    docstore::stato().ParametriDoc = p.doc;
    // The EURITMO and FILCONAD file names end with the file-name suffix, not with the series
    // suffix of line 212 ("/B"), which names the series in the documents' numbers.
    docstore::statoEdi().suffissoFile = base::SoloCaratteriNome(p.testo[221]);
}

bool LoadLayoutNames(ParametriDocumento& p, const QString& nome, const QString& estensione,
                     bool opzione)
{
    // A blank name returns false without loading anything.
    if (base::TogliSpazi(nome).isEmpty())
        return false;
    auto layout = std::make_unique<LayoutPdp>();
    LoadLayoutFile(
        base::UnisciCambiaEstensione(base::cartelle().CartellaParametri, nome, estensione),
        *layout);
    if (p.numero[kRigaNomiPropri] != 0)
        return false;
    // The layout's names replace the document's only when at least one is non-empty.
    const bool conNomi = std::any_of(layout->NomiDatiAgg.begin(), layout->NomiDatiAgg.end(),
                                     [](const QString& n) { return !n.isEmpty(); });
    if (conNomi)
        p.doc.NomiDatiAggDoc = layout->NomiDatiAgg;
    const bool cambiato =
        docstore::DefaultCampiAggiuntivi(p.doc.NomiDatiAggDoc, p.DidascalieDatiAgg, opzione);
    // A DatoAggModulo from 1 to kDatiAgg names that datum, so 5 sets NomiDatiAggDoc[4] to "Modulo
    // di Stampa". Any other value is reset to 0.
    if (p.doc.DatoAggModulo >= 1 && p.doc.DatoAggModulo <= kDatiAgg)
        p.doc.NomiDatiAggDoc[std::size_t(p.doc.DatoAggModulo - 1)] = u"Modulo di Stampa"_s;
    else
        p.doc.DatoAggModulo = 0;
    return cambiato;
}

}  // namespace docprint
