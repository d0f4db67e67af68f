/*
 * Checks how archive options are built from per-kind defaults and then read from, and written back
 * to, their files. Covered are the shared options file beside the archive, the station options and
 * active-field files in the system data folder, the standard field names file and the column-width
 * files. Each test works through the ArchivioTest fixture: files are written as raw bytes,
 * messages are collected in m_rec, and global state such as statoAvvio, impostazioni and
 * statoOpzioniArchivi is set directly. Loads apply the defaults first and then the files, so a
 * field absent from a file keeps its default. A forced stop skips all reading and all writes
 * except the station options.
 */
#include "archive/opzioni.h"
#include "archivio_fixture.h"
#include "base/avvio.h"
#include "platform/text_file.h"
#include "support/child_process.h"

#include <QFileInfo>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

// Joins lines into the CP1252 bytes the parsers read; the round trips below compare format output
// to these bytes, so the formatters must produce the same line framing.
QByteArray righe(const QStringList& r)
{
    return platform::joinCp1252Lines(r);
}

/// n lines, each the given text or the line's own number.
QStringList numerate(int n, const QString& testo = QString())
{
    QStringList r;
    // Numbers start at 1, so numerate(3) gives 1, 2, 3, while numerate(2, "x") gives x, x.
    for (int i = 1; i <= n; ++i)
        r.append(testo.isEmpty() ? QString::number(i) : testo);
    return r;
}

// An empty subclass, so every test below is grouped under Opzioni and shares the ArchivioTest
// setup and helpers.
class Opzioni : public ArchivioTest {};

}  // namespace

TEST_F(Opzioni, WithoutFilesEachKindGetsItsDefaultsAndNames)
{
    // Each row holds only the values that depend on the archive kind; the checks after them expect
    // the same value for every kind.
    struct Caso {
        Tarchivio tipo;
        QString nome;
        bool articoli;
        int codiceAut, codBar, ordina;
        bool piva, codBarAuto;
        QString archivio, plurale, singolare;
    };
    // Articles differ from the other three kinds: code widths 1 and 2, sort field 3, no tax-number
    // checks and automatic barcodes on. The personal archive uses Amici for the singular name too.
    const std::vector<Caso> casi{
        {AArticoli78, u"ARTICOLI"_s, true, 1, 2, 3, false, true, u"Articoli"_s, u"Articoli"_s,
         u"Articolo"_s},
        {AClienti7, u"CLIENTI"_s, false, 8, 8, 1, true, false, u"Clienti"_s, u"Clienti"_s,
         u"Cliente"_s},
        {AFornitori7, u"FORNITOR"_s, false, 8, 8, 1, true, false, u"Fornitori"_s, u"Fornitori"_s,
         u"Fornitore"_s},
        {APersonale78, u"AMICI"_s, false, 8, 8, 1, true, false, u"Amici"_s, u"Amici"_s, u"Amici"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        auto arc = CreaDescrittoreArchivio(c.tipo, c.nome);
        CaricaOpzioniArchivio(*arc);
        const REC_DATILOC& d = arc->DAT;
        EXPECT_EQ(d.TipoArchArticoliOk, c.articoli);
        EXPECT_EQ(d.NUMC_CODICE_AUT, c.codiceAut);
        EXPECT_EQ(d.NumCCodBarAuto, c.codBar);
        EXPECT_EQ(d.N1CAMPO_ORDINA, c.ordina);
        // Both sort fields start on the same field.
        EXPECT_EQ(d.N2CAMPO_ORDINA, c.ordina);
        // One flag of the table drives three checks: VAT number, tax code and postcode update.
        EXPECT_EQ(d.ControllarePivaOk, c.piva);
        EXPECT_EQ(d.ControllareCFisOk, c.piva);
        EXPECT_EQ(d.AggiornareCapOk, c.piva);
        EXPECT_EQ(d.InsCodBarAutoOk, c.codBarAuto);
        EXPECT_EQ(d.NomeFArchivio7, c.archivio);
        EXPECT_EQ(d.NomeElementi2p, c.plurale);
        EXPECT_EQ(d.NomeElemento1s, c.singolare);
        EXPECT_EQ(d.CAMPO_EL_CONTR1, 1);
        EXPECT_EQ(d.LUNG_CODICE_AUT, 4);
        EXPECT_EQ(d.ggAvvisoScadenza, 7);
        EXPECT_EQ(d.NumElemRicerca, 3000);
        EXPECT_EQ(d.TpRicAttivo, 2);
        EXPECT_EQ(d.TP_ORDINA_AUTO, 0);
        EXPECT_TRUE(d.ORDINA_CRESCENTE_OK);
        EXPECT_DOUBLE_EQ(d.UltimoCodBar, 21000000);
        // Page 0 of the entry form is hidden and pages 1 to 5 are shown.
        EXPECT_EQ(d.VisPagInsAnagOk, (std::array<bool, 6>{false, true, true, true, true, true}));
        EXPECT_TRUE(d.RicSoloLettNumAttOk);
        // The photo defaults follow the layout the previous load left: none on a first load.
        EXPECT_FALSE(d.GestFotoOk);
        // A second load into the same descriptor starts from the layout the first one set, so
        // photos come out on for articles only.
        CaricaOpzioniArchivio(*arc);
        EXPECT_EQ(arc->DAT.GestFotoOk, c.articoli);
    }
    // Missing option files are not an error, so no message is recorded.
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(Opzioni, SharedOptionsReadClampedAndWriteTheSameBytes)
{
    QStringList r{u"1"_s,        QString(),     u"1"_s,        u"1"_s,    u"9"_s,    u"2"_s,
                  u"6"_s,        u"1"_s,        QString(),     u"4"_s,    u"5"_s,    QString(),
                  u"1"_s,        u"2"_s,        u"1"_s,        u"Soci"_s, QString(), u"3"_s,
                  u"21000042"_s, u"1"_s,        u"15"_s,       u"7"_s,    u"2"_s,    u"3"_s,
                  u"Iscritti"_s, u"Pagina A"_s, QString(),     QString(), QString(), u"Pagina E"_s,
                  u"4"_s,        u"1"_s,        u"Iscritto"_s, u"5"_s,    u"22;23"_s};
    // The case indices below rely on exactly 35 lines.
    ASSERT_EQ(r.size(), 35);
    REC_DATILOC d;
    // The return value flags a line that does not read as a number, so false here means every
    // number was read.
    EXPECT_FALSE(parseOpzioniCondivise(righe(r), d));
    EXPECT_TRUE(d.ControllarePivaOk);
    EXPECT_FALSE(d.ControllareCFisOk);
    EXPECT_EQ(d.NUMC_CODICE_AUT, 9);
    EXPECT_EQ(d.CAMPO_EL_CONTR1, 2);
    EXPECT_EQ(d.TP_ORDINA_AUTO, 1);
    EXPECT_EQ(d.N1CAMPO_ORDINA, 4);
    EXPECT_EQ(d.N2CAMPO_ORDINA, 5);
    EXPECT_FALSE(d.ORDINA_CRESCENTE_OK);
    EXPECT_EQ(d.NomeFArchivio7, u"Soci"_s);
    EXPECT_DOUBLE_EQ(d.UltimoCodBar, 21000042);
    EXPECT_EQ(d.NomiPagInsAnag[0], u"Pagina A"_s);
    EXPECT_EQ(d.NomiPagInsAnag[4], u"Pagina E"_s);
    EXPECT_EQ(d.NomeElemento1s, u"Iscritto"_s);
    EXPECT_EQ(d.ListaRicCodBarre_Peso, u"22;23"_s);
    // Formatting the parsed record rebuilds the same bytes, so reading and then saving leaves an
    // unchanged file.
    EXPECT_EQ(formatOpzioniCondivise(d), righe(r));

    struct Caso {
        int riga;
        QString valore;
        // A pointer to member lets one loop check any 32-bit field.
        std::int32_t REC_DATILOC::*campo;
        int atteso;
    };
    const std::vector<Caso> limiti{
        {22, u"0"_s, &REC_DATILOC::NumCodFornit, 1},
        {22, u"500"_s, &REC_DATILOC::NumCodFornit, 100},
        {23, u"31"_s, &REC_DATILOC::PasCodFornit, 30},
        {24, u"101"_s, &REC_DATILOC::NumDescrDoc, 100},
        {31, u"-1"_s, &REC_DATILOC::NumMagazzini, 0},
        {34, u"16"_s, &REC_DATILOC::NumEsenzConai, 15},
    };
    for (const Caso& c : limiti) {
        SCOPED_TRACE(c.riga);
        QStringList x = r;
        // riga counts from 1, as file lines do.
        x[c.riga - 1] = c.valore;
        REC_DATILOC e;
        // Clamping is silent: the parse still reports no error.
        EXPECT_FALSE(parseOpzioniCondivise(righe(x), e));
        EXPECT_EQ(e.*c.campo, c.atteso);
    }
    QStringList errata = r;
    errata[4] = u"nove"_s;
    errata[18] = u"abc"_s;
    REC_DATILOC e;
    EXPECT_TRUE(parseOpzioniCondivise(righe(errata), e));
    EXPECT_EQ(e.NUMC_CODICE_AUT, 0);
    EXPECT_DOUBLE_EQ(e.UltimoCodBar, 0);
    // Cut short: the missing lines read as empty.
    EXPECT_FALSE(parseOpzioniCondivise(righe(r.mid(0, 10)), e));
    // e still held Soci from the previous parse, so a missing line resets its field instead of
    // keeping the old value.
    EXPECT_TRUE(e.NomeFArchivio7.isEmpty());
    EXPECT_EQ(e.NumCodFornit, 1);
}

TEST_F(Opzioni, StationOptionsReadTheirSpecialLines)
{
    // The station file has 69 lines; all start empty so each case changes one line.
    QStringList base;
    for (int i = 0; i < 69; ++i)
        base.append(QString());
    struct Caso {
        const char* nome;
        Tarchivio tipo;
        int riga;
        QString valore;
        std::function<bool(const REC_DATILOC&)> verifica;
    };
    const std::vector<Caso> casi{
        {"layout 2 in the articles archive", AArticoli78, 59, u"2"_s,
         [](const REC_DATILOC& d) { return d.TipoArchArticoliOk; }},
        {"layout 2 in the customers archive", AClienti7, 59, u"2"_s,
         [](const REC_DATILOC& d) { return !d.TipoArchArticoliOk; }},
        {"layout 1 in the personal archive", APersonale78, 59, u"1"_s,
         [](const REC_DATILOC& d) { return d.TipoArchArticoliOk; }},
        {"quick search empty", AClienti7, 61, QString(),
         [](const REC_DATILOC& d) { return d.ParGestireRicercaRapidaOk; }},
        {"quick search 1", AClienti7, 61, u"1"_s,
         [](const REC_DATILOC& d) { return !d.ParGestireRicercaRapidaOk; }},
        {"search size 2", AClienti7, 2, u"2"_s,
         [](const REC_DATILOC& d) { return d.NumElemRicerca == 100; }},
        {"search size too large", AClienti7, 2, u"100000000"_s,
         [](const REC_DATILOC& d) { return d.NumElemRicerca == 100; }},
        {"search size 50", AClienti7, 2, u"50"_s,
         [](const REC_DATILOC& d) { return d.NumElemRicerca == 50; }},
        {"search kind 1", AClienti7, 10, u"1"_s,
         [](const REC_DATILOC& d) { return d.TpRicAttivo == 2; }},
        {"letters only", AClienti7, 60, u"1"_s,
         [](const REC_DATILOC& d) { return d.RicSoloLettNumDefOk && d.RicSoloLettNumAttOk; }},
        {"page 0", AClienti7, 57, u"1"_s,
         [](const REC_DATILOC& d) { return d.VisPagInsAnagOk[0] && !d.VisPagInsAnagOk[1]; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList r = base;
        r[c.riga - 1] = c.valore;
        REC_DATILOC d;
        // Receives the search-history texts, which live in the station file and not in the record.
        std::array<QString, NumTestiStorico> storico;
        EXPECT_FALSE(parseOpzioniStazione(righe(r), c.tipo, d, storico));
        EXPECT_TRUE(c.verifica(d));
    }

    QStringList r = base;
    r[0] = u"1"_s;
    r[1] = u"250"_s;
    r[2] = u"Etichette"_s;
    r[10] = u"rossi"_s;
    r[46] = u"verdi"_s;
    r[58] = u"2"_s;
    r[67] = u"Documenti"_s;
    REC_DATILOC d;
    std::array<QString, NumTestiStorico> storico;
    EXPECT_FALSE(parseOpzioniStazione(righe(r), AClienti7, d, storico));
    EXPECT_EQ(storico[0], u"rossi"_s);
    EXPECT_EQ(storico[36], u"verdi"_s);
    EXPECT_EQ(d.NomeFEtichetteDoc, u"Documenti"_s);
    // The record and the history together rebuild all 69 lines byte for byte.
    EXPECT_EQ(formatOpzioniStazione(d, storico), righe(r));
}

TEST_F(Opzioni, LoadingReadsBothFilesAfterTheDefaults)
{
    writeBytes(archivi(u"CLIENTI.DAT"_s),
               righe({u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"8"_s, u"1"_s, u"4"_s, u"1"_s, QString(),
                      u"2"_s, u"3"_s, QString(), u"1"_s, u"1"_s, QString(), u"Soci"_s}));
    QStringList stazione;
    for (int i = 0; i < 69; ++i)
        stazione.append(QString());
    stazione[2] = u"Etichette"_s;
    stazione[60] = QString();
    writeBytes(base::cartelle().CartellaDatiSys + u"CLIENTI_m.Dat"_s, righe(stazione));
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    arc->DAT.EsisteCampoRicercaRapidaOk = true;
    CaricaOpzioniArchivio(*arc);
    const REC_DATILOC& d = arc->DAT;
    EXPECT_EQ(d.TP_ORDINA_AUTO, 1);
    EXPECT_EQ(d.N1CAMPO_ORDINA, 2);
    EXPECT_EQ(d.N2CAMPO_ORDINA, 3);
    EXPECT_FALSE(d.ORDINA_CRESCENTE_OK);
    EXPECT_EQ(d.NomeFArchivio7, u"Soci"_s);
    EXPECT_EQ(d.NomeElementi2p, u"Soci"_s);
    EXPECT_EQ(d.NomeElemento1s, u"Soci"_s);
    EXPECT_EQ(d.NomeFEtichetteDoc, u"Etichette"_s);
    EXPECT_TRUE(d.GestRicercaRapidaOk);

    // Saving writes what was read and the station's file keeps its search values.
    statoOpzioniArchivi().StoricoValoriRicerca[1][0] = u"rossi"_s;
    SalvaOpzioniCondivise(*arc);
    SalvaOpzioniStazione(*arc);
    // A fresh descriptor, so the values checked next can only come from the saved files.
    auto riletto = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    statoOpzioniArchivi().StoricoValoriRicerca[1][0].clear();
    CaricaOpzioniArchivio(*riletto);
    EXPECT_EQ(riletto->DAT.NomeFArchivio7, u"Soci"_s);
    EXPECT_EQ(riletto->DAT.N2CAMPO_ORDINA, 3);
    EXPECT_EQ(statoOpzioniArchivi().StoricoValoriRicerca[1][0], u"rossi"_s);

    // On a forced stop no file is read.
    base::statoAvvio().ChiusuraForzataOk = true;
    auto fermo = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    CaricaOpzioniArchivio(*fermo);
    // Only defaults apply: no automatic sort and the default archive name.
    EXPECT_EQ(fermo->DAT.TP_ORDINA_AUTO, 0);
    EXPECT_EQ(fermo->DAT.NomeFArchivio7, u"Clienti"_s);
}

TEST_F(Opzioni, StandardNamesComeFromTheDefaultsAndTheNamesFile)
{
    auto arc = CreaDescrittoreArchivio(AArticoli78, u"ARTICOLI"_s);
    // The standard names follow this flag, so it must be set before loading them.
    arc->DAT.TipoArchArticoliOk = true;
    // The fields get names that the load matches against the standard names. Codice Articolo is
    // standard 1 and field 1, ID Distinta Base is standard 94 and field 2, and Colonna aggiuntiva
    // dett. 2 is standard 74 and field 3; CorrCampiDef3 maps a standard number to the matching
    // field number.
    archiviotest::impostaCampi(*arc, {{"Codice Articolo", 10},
                                      {"ID Distinta Base", 5},
                                      {"Colonna aggiuntiva dett. 2", 5},
                                      {"Extra", 5}});
    CaricaNomiCampiStandard(*arc);
    EXPECT_EQ(arc->NomeCampiDef3[1], u"Codice Articolo"_s);
    EXPECT_EQ(arc->NomeCampiDef3[94], u"ID Distinta Base"_s);
    EXPECT_TRUE(arc->NomeCampiDef3[85].isEmpty());
    EXPECT_EQ(arc->DAT.CorrCampiDef3[94], 2);
    EXPECT_EQ(arc->DAT.CorrCampiDef3[74], 3);

    // A file of 94 lines: numbers 95 to 180 stay empty and map to no field.
    QStringList nomi = numerate(94, u"x"_s);
    nomi[0] = u"Codice Articolo"_s;
    nomi[93] = u"Extra"_s;
    writeBytes(archivi(u"ARTICOLI.NCD"_s), righe(nomi));
    CaricaNomiCampiStandard(*arc);
    EXPECT_EQ(arc->NomeCampiDef3[94], u"Extra"_s);
    // Extra is field 4, so standard 94 now maps there instead of to field 2.
    EXPECT_EQ(arc->DAT.CorrCampiDef3[94], 4);
    for (int n = 95; n <= MaxNumeroCampo; ++n)
        EXPECT_TRUE(arc->NomeCampiDef3[std::size_t(n)].isEmpty()) << n;

    struct Caso {
        Tarchivio tipo;
        int numero;
        QString nome;
    };
    // The defaults stop at 76 names for customers and 56 for suppliers; the next number is empty.
    const std::vector<Caso> predefiniti{
        {AClienti7, 1, u"Ragione Sociale"_s},
        {AClienti7, 45, u"Ricerca Rapida"_s},
        {AClienti7, 70, u"Libero"_s},
        {AClienti7, 76, u"Punti Fedeltà"_s},
        {AClienti7, 77, QString()},
        {AFornitori7, 22, u"Cod. Prima Nota"_s},
        {AFornitori7, 54, u"Libero"_s},
        {AFornitori7, 56, u"Fatturato Ultimo Anno"_s},
        {AFornitori7, 57, QString()},
        {APersonale78, 30, u"Email"_s},
        {AArticoli78, 78, u"Colonna aggiuntiva dett. 6"_s},
    };
    for (const Caso& c : predefiniti) {
        SCOPED_TRACE(c.numero);
        auto a = CreaDescrittoreArchivio(c.tipo, u"X"_s);
        // ImpostaNomiCampiStandard picks the articles list from this flag, not from the kind
        // alone.
        a->DAT.TipoArchArticoliOk = c.tipo == AArticoli78;
        ImpostaNomiCampiStandard(*a);
        EXPECT_EQ(a->NomeCampiDef3[std::size_t(c.numero)], c.nome);
    }
    // The number, a dash and the articles standard name with that number.
    EXPECT_EQ(NomeCampoArticoloNumerato(3), u"3 - Descrizione"_s);
}

TEST_F(Opzioni, RenamingAFieldRenamesItsStandardNameOnlyWhenOneMatched)
{
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    // Field 1 matches standard 1 and field 2 matches none.
    archiviotest::impostaCampi(*arc, {{"Ragione Sociale", 30}, {"Mio campo", 10}});
    CaricaNomiCampiStandard(*arc);
    ASSERT_EQ(arc->DAT.CorrCampiDef3[1], 1);

    // Spaces are trimmed, and with no standard name matched no names file is written.
    RinominaCampoArchivio(*arc, 2, u"  Altro  "_s);
    EXPECT_EQ(arc->DatiCampi[2].NomeCampo, u"Altro"_s);
    EXPECT_FALSE(QFile::exists(archivi(u"CLIENTI.NCD"_s)));

    // A matched field also renames its standard name, keeps its mapping and saves the whole list:
    // one line per number, with the other names still at their defaults.
    RinominaCampoArchivio(*arc, 1, u"Nominativo"_s);
    EXPECT_EQ(arc->NomeCampiDef3[1], u"Nominativo"_s);
    EXPECT_EQ(arc->DAT.CorrCampiDef3[1], 1);
    const QStringList salvati = platform::splitCp1252Lines(readBytes(archivi(u"CLIENTI.NCD"_s)));
    ASSERT_EQ(salvati.size(), MaxNumeroCampo);
    EXPECT_EQ(salvati[0], u"Nominativo"_s);
    EXPECT_EQ(salvati[2], u"Indirizzo"_s);

    // An empty name leaves the output unchanged, an exact match returns it, and a match that
    // differs only in case clears it.
    QString trovato = u"prima"_s;
    NomeCampoStandard(*arc, QString(), trovato);
    EXPECT_EQ(trovato, u"prima"_s);
    NomeCampoStandard(*arc, u"Indirizzo"_s, trovato);
    EXPECT_EQ(trovato, u"Indirizzo"_s);
    NomeCampoStandard(*arc, u"indirizzo"_s, trovato);
    EXPECT_TRUE(trovato.isEmpty());
}

TEST_F(Opzioni, StationActiveFieldsAreReadOnlyByAMultiUserStationThatKeepsThem)
{
    TINF_CAMPI campi{};
    AzzeraTabellaCampi(campi);
    // Def holds the form and search flags for the entry form and the search.
    campi[2].CampoAttivoOk_0Ana1Ric_Def = {false, true};
    TINF_CAMPI salvati = campi;
    salvati[1].CampoAttivoOk_0Ana1Ric_Att = {false, false};
    salvati[2].CampoAttivoOk_0Ana1Ric_Att = {true, false};
    // Saves the flags for 2 fields. Each field takes two lines, with true written as 1 and false
    // as an empty line: field 1 gives two empty lines, field 2 gives 1 and an empty line.
    ASSERT_TRUE(SalvaCampiAttiviStazione(u"CLIENTI"_s, 2, salvati).ok);
    EXPECT_EQ(readBytes(base::cartelle().CartellaDatiSys + u"CLIENTI_c.Dat"_s),
              "\r\n\r\n1\r\n\r\n");

    struct Caso {
        bool multi, propri;
        std::array<bool, 2> primo;
    };
    // The file is read only when the station is multi-user and keeps its own active fields. In the
    // other two cases field 1 keeps true, true instead of the file's false, false.
    for (const Caso& c : std::vector<Caso>{{false, true, {true, true}},
                                           {true, false, {true, true}},
                                           {true, true, {false, false}}}) {
        // Gives a number from 0 to 3 per pair of flags.
        SCOPED_TRACE(c.multi * 2 + c.propri);
        base::impostazioni().MultiutenteOk = c.multi;
        statoOpzioniArchivi().CampiAttiviStazioneOk = c.propri;
        TINF_CAMPI letti = campi;
        CaricaCampiAttiviStazione(u"CLIENTI"_s, 2, letti);
        EXPECT_EQ(letti[1].CampoAttivoOk_0Ana1Ric_Att, c.primo);
    }
}

TEST_F(Opzioni, OnAForcedStopOnlyTheStationsOptionsAreWrittenAndNoFileIsRead)
{
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    CaricaOpzioniArchivio(*arc);
    CaricaNomiCampiStandard(*arc);
    base::statoAvvio().ChiusuraForzataOk = true;
    struct Caso {
        const char* nome;
        std::function<void()> salva;
        QString percorso;
        bool scritto;
    };
    const std::vector<Caso> casi{
        {"shared options", [&] { SalvaOpzioniCondivise(*arc); }, archivi(u"CLIENTI.DAT"_s), false},
        {"standard names", [&] { SalvaNomiCampiStandard(*arc); }, archivi(u"CLIENTI.NCD"_s), false},
        {"station options", [&] { SalvaOpzioniStazione(*arc); },
         base::cartelle().CartellaDatiSys + u"CLIENTI_m.Dat"_s, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.salva();
        // Only the station options file exists after the forced stop.
        EXPECT_EQ(QFileInfo::exists(c.percorso), c.scritto);
    }

    // Files present are not read while the program stops: the defaults stay.
    writeBytes(archivi(u"clienti.ncd"_s), righe(numerate(180, u"Altro"_s)));
    // Both conditions for reading the active-field file hold, so only the forced stop keeps it
    // unread.
    base::impostazioni().MultiutenteOk = true;
    statoOpzioniArchivi().CampiAttiviStazioneOk = true;
    writeBytes(base::cartelle().CartellaDatiSys + u"CLIENTI_c.Dat"_s,
               righe({QString(), QString()}));
    CaricaNomiCampiStandard(*arc);
    EXPECT_EQ(arc->NomeCampiDef3[1], u"Ragione Sociale"_s);
    TINF_CAMPI campi{};
    AzzeraTabellaCampi(campi);
    campi[1].CampoAttivoOk_0Ana1Ric_Def = {true, true};
    CaricaCampiAttiviStazione(u"CLIENTI"_s, 1, campi);
    // Unread, the active flags equal the Def values set above.
    EXPECT_EQ(campi[1].CampoAttivoOk_0Ana1Ric_Att, (std::array<bool, 2>{true, true}));
}

TEST_F(Opzioni, ColumnWidthsRoundTripThroughTheirFile)
{
    StatoOpzioniArchivi& s = statoOpzioniArchivi();
    for (int i = 0; i < NumLarghezzeColonne; ++i)
        s.LarghezzeColonneRicerca[std::size_t(i)] = i % 3 == 0 ? 0 : 40 + i;
    s.SommaLarghezzeColonne = 1234;
    SalvaLarghezzeColonne(3);
    const QByteArray bytes = readBytes(base::cartelle().CartellaDatiSys + u"LarCol3.DAT"_s);
    const QStringList lette = platform::splitCp1252Lines(bytes);
    // One line per width followed by the sum as the last line.
    ASSERT_EQ(lette.size(), 92);
    EXPECT_EQ(lette[0], u"0"_s);
    EXPECT_EQ(lette[1], u"41"_s);
    EXPECT_EQ(lette[91], u"1234"_s);

    // Clears the state, so the load must restore every value.
    s = {};
    // There is no file for number 0, so the load reports false.
    EXPECT_FALSE(CaricaLarghezzeColonne(0));
    ASSERT_TRUE(CaricaLarghezzeColonne(3));
    EXPECT_EQ(s.LarghezzeColonneRicerca[1], 41);
    EXPECT_EQ(s.LarghezzeColonneRicerca[90], 0);
    EXPECT_DOUBLE_EQ(s.SommaLarghezzeColonne, 1234);
    std::array<std::int32_t, NumLarghezzeColonne> l{};
    double somma = 0;
    // Here the parse returns false on success and true when a line such as x does not read as a
    // number.
    EXPECT_FALSE(parseLarghezzeColonne(bytes, l, somma));
    EXPECT_EQ(formatLarghezzeColonne(l, somma), bytes);
    EXPECT_TRUE(parseLarghezzeColonne(righe({u"x"_s}), l, somma));
}

TEST_F(Opzioni, TableNamesAndAdditionalColumnNames)
{
    struct Caso {
        Tarchivio tipo;
        QString campo, tabella;
        bool condivisa;
        QString atteso;
    };
    // The prefix follows the kind: F_, A_, P_, X_, and C_ for customers. A supplier's Provincia or
    // Categoria B goes to the customers' table only when shared, while Sconto stays F_. Spaces are
    // dropped, so Categoria B gives CategoriaB, and a given table name is used as it stands.
    const std::vector<Caso> casi{
        {AFornitori7, u"Provincia"_s, QString(), true, u"C_Provincia"_s},
        {AFornitori7, u"Provincia"_s, QString(), false, u"F_Provincia"_s},
        {AFornitori7, u"Categoria B"_s, QString(), true, u"C_CategoriaB"_s},
        {AFornitori7, u"Sconto"_s, QString(), true, u"F_Sconto"_s},
        {AArticoli78, u"Colore"_s, QString(), true, u"A_Colore"_s},
        {AClienti7, u"Zona"_s, u"ZONE"_s, true, u"ZONE"_s},
        {APersonale78, u"Zona"_s, QString(), true, u"P_Zona"_s},
        {AArtCli7, u"Zona"_s, QString(), true, u"X_Zona"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso.toStdString());
        EXPECT_EQ(NomeTabellaCampo(c.tipo, c.campo, c.tabella, c.condivisa), c.atteso);
    }

    // Without a name, column 2 is the prefix plus its number, and a named column adds a dash and
    // its name. Both 13 for the description and 0 for the name give empty strings.
    statoOpzioniArchivi().NomiColonneAggiuntive[3] = u"Lotto"_s;
    EXPECT_EQ(DescrColonnaAggiuntiva(u"C"_s, 2), u"C2"_s);
    EXPECT_EQ(DescrColonnaAggiuntiva(u"C"_s, 3), u"C3-Lotto"_s);
    EXPECT_EQ(DescrColonnaAggiuntiva(u"C"_s, 13), QString());
    EXPECT_EQ(NomeColonnaAggiuntiva(3), u"Lotto"_s);
    EXPECT_EQ(NomeColonnaAggiuntiva(4), u"C4"_s);
    EXPECT_EQ(NomeColonnaAggiuntiva(0), QString());
}

// A save on a full disk was only logged: the options changed in the window were lost at the
// next start without a word.
TEST_F(Opzioni, ASaveOnAFullDiskIsShownAndKeepsTheOldFile)
{
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    CaricaOpzioniArchivio(*arc);
    ImpostaNomiCampiStandard(*arc);
    struct Caso {
        const char* nome;
        QString file;
        std::function<void()> salva;
    };
    const std::vector<Caso> casi = {
        {"field names", PercorsoNomiCampi(u"CLIENTI"_s), [&] { SalvaNomiCampiStandard(*arc); }},
        {"shared options", PercorsoOpzioniCondivise(u"CLIENTI"_s),
         [&] { SalvaOpzioniCondivise(*arc); }},
        {"station options", PercorsoOpzioniStazione(u"CLIENTI"_s),
         [&] { SalvaOpzioniStazione(*arc); }},
        {"column widths", PercorsoLarghezzeColonne(3), [] { SalvaLarghezzeColonne(3); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Known old contents, to check that a failed save leaves them.
        writeBytes(c.file, "vecchio\r\n");
        m_rec.clear();
        // Runs the save in a child process under an rlim_t limit of 40, so the write fails as on a
        // full disk; the messages recorded there come back through report.
        const testsupport::ChildOutcome out = testsupport::runInChild(
            [&](QByteArray& report) {
                c.salva();
                report = m_rec.texts().join(u'\n').toUtf8();
                return 0;
            },
            rlim_t(40));
        ASSERT_TRUE(out.exited);
        // The message names the file that could not be saved.
        EXPECT_TRUE(out.report.contains("Nel salvataggio " + c.file.toUtf8())) << out.report.data();
        EXPECT_EQ(readBytes(c.file), "vecchio\r\n");

        // The same save in this process succeeds without a message and replaces the contents.
        c.salva();
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        EXPECT_NE(readBytes(c.file), "vecchio\r\n");
    }
}

TEST_F(Opzioni, Issue109_AFileThereThatDoesNotReadIsSaidAndNeverWrittenOver)
{
    // A folder in each file's place: it is there and does not read, even for root.
    struct Caso {
        const char* nome;
        std::function<QString()> percorso;
        std::function<void(RecArchivio&)> carica, salva;
        const char* seguito;
    };
    const std::vector<Caso> casi{
        {"names", [] { return PercorsoNomiCampi(u"CLIENTI"_s); },
         [](RecArchivio& a) { CaricaNomiCampiStandard(a); },
         [](RecArchivio& a) { RinominaCampoArchivio(a, 1, u"Nominativo"_s); },
         "i nomi dei campi non vengono salvati"},
        {"shared options", [] { return PercorsoOpzioniCondivise(u"CLIENTI"_s); },
         [](RecArchivio& a) { CaricaOpzioniArchivio(a); },
         [](RecArchivio& a) { SalvaOpzioniCondivise(a); },
         "le opzioni dell'archivio non vengono salvate"},
        {"station options", [] { return PercorsoOpzioniStazione(u"CLIENTI"_s); },
         [](RecArchivio& a) { CaricaOpzioniArchivio(a); },
         [](RecArchivio& a) { SalvaOpzioniStazione(a); },
         "le opzioni della postazione per l'archivio non vengono salvate"},
        {"column widths", [] { return PercorsoLarghezzeColonne(2); },
         [](RecArchivio&) { EXPECT_FALSE(CaricaLarghezzeColonne(2)); },
         [](RecArchivio&) { SalvaLarghezzeColonne(2); },
         "le larghezze delle colonne non vengono salvate"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        const QString percorso = c.percorso();
        // A directory in place of the file, so the file exists but cannot be read.
        ASSERT_TRUE(QDir().mkpath(percorso));
        auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
        archiviotest::impostaCampi(*arc, {{"Ragione Sociale", 30}});
        // Loading records exactly one error that names the path and says what will not be saved.
        c.carica(*arc);
        ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
        EXPECT_EQ(m_rec.texts().front(), u"Errore: Il file "_s + percorso +
                                             u" non è stato letto: "_s +
                                             QString::fromUtf8(c.seguito));
        // Later saves skip the path: no further message, and the directory is left as it is.
        c.salva(*arc);
        // No attempt at replacing it: nothing more is said.
        EXPECT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo(percorso).isDir());
        // Removed so the next case starts without it.
        ASSERT_TRUE(QDir(percorso).removeRecursively());
    }
}

TEST_F(Opzioni, Issue109_AnEmptyNamesFileReadsAsAMissingOneAndKeepsTheFieldNumbers)
{
    // An empty names file behaves as if absent: the defaults apply, field 1 still maps to standard
    // 1 and nothing is reported.
    writeBytes(archivi(u"CLIENTI.NCD"_s), QByteArray());
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    archiviotest::impostaCampi(*arc, {{"Ragione Sociale", 30}});
    CaricaNomiCampiStandard(*arc);
    EXPECT_EQ(arc->NomeCampiDef3[1], u"Ragione Sociale"_s);
    EXPECT_EQ(arc->DAT.CorrCampiDef3[1], 1);
    EXPECT_TRUE(m_rec.texts().isEmpty());

    // The rename then writes the full list: the new name first and the defaults after it.
    RinominaCampoArchivio(*arc, 1, u"Nominativo"_s);
    const QStringList salvati = platform::splitCp1252Lines(readBytes(archivi(u"CLIENTI.NCD"_s)));
    ASSERT_EQ(salvati.size(), MaxNumeroCampo);
    EXPECT_EQ(salvati[0], u"Nominativo"_s);
    EXPECT_EQ(salvati[2], u"Indirizzo"_s);
}
