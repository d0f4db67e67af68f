/*
 * Tests the document-field helpers: coded prices, VAT nature parsing and table lookup, extra-field
 * defaults, SdI text, printed flags, due-date texts, row kinds, charge labels, stock-field checks
 * and customer lookup. The helpers read and write process-wide settings, archives, caches and the
 * presenter, so each fixture calls platform::resetAllState around every test. CodiciIva builds a
 * two-field articles archive and a VAT table file in a temporary folder. archivioConCampi and
 * aggiungiElemento build throwaway archives for the other tests. Functions that ask or warn run
 * under a RecordingPresenter installed by ScopedPresenter, which feeds scripted answers and
 * records the texts shown.
 */
#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/opzioni.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/messaggi.h"
#include "base/parametri_test_env.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "docstore/campi_doc.h"
#include "docstore/parametri_tipo.h"
#include "docstore/stato_documenti.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/griglia.h"
#include "report/tabella.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

class CampiDoc : public ::testing::Test {
protected:
    // Resetting on both sides keeps a separator, charge label or archive set by one test from
    // reaching the next, whatever order gtest runs them in.
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

TEST_F(CampiDoc, PriceInCodeLettersWithAnyThousandsSeparator)
{
    // All three separator settings must give the same code, so the coded price does not depend on
    // the thousands separator.
    for (const int separatore : {0, 1, 2}) {
        SCOPED_TRACE(separatore);
        base::impostazioni().SeparatoreMigliaia = separatore;
        EXPECT_EQ(PrezzoInCodice(1234.5, 12), u"AEGH,MZ"_s);
    }
    // Runs with separator 2 still set from the loop; TearDown resets it.
    EXPECT_EQ(PrezzoInCodice(90.07, 12), u"KZ,ZS"_s);
}

TEST_F(CampiDoc, VatNatureAndDescriptionFromTheTableComment)
{
    struct Caso {
        const char16_t* commento;
        bool opzione;
        const char16_t* natura;
        const char16_t* descrizione;
    };
    // A bracketed code is taken as the nature anywhere in the comment and without the option, with
    // spaces inside the brackets trimmed. A bare leading code is split off only when the option is
    // set. Even then "N8 Altro" stays whole, so not every word starting with N counts as a nature.
    const std::vector<Caso> casi = {
        {u"[N4] Esente art. 10", false, u"N4", u"Esente art. 10"},
        {u"Esente art. 10 [ N4 ]", false, u"N4", u"Esente art. 10"},
        {u"N2.1 Non soggetta", true, u"N2.1", u"Non soggetta"},
        {u"N2.1 Non soggetta", false, u"", u"N2.1 Non soggetta"},
        {u"N8 Altro", true, u"", u"N8 Altro"},
        {u"Nessuna imposta", true, u"", u"Nessuna imposta"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.commento).toStdString());
        QString natura;
        QString descrizione;
        // Both results come back through the reference arguments.
        SeparaNaturaIva(QString::fromUtf16(c.commento), c.opzione, natura, descrizione);
        EXPECT_EQ(natura, QString::fromUtf16(c.natura));
        EXPECT_EQ(descrizione, QString::fromUtf16(c.descrizione));
    }
}

TEST_F(CampiDoc, AdditionalDataDefaultsFromTheirTitles)
{
    // 33 slots on each side, matched by index: the title at k decides the default value at k.
    std::array<QString, 33> titoli;
    std::array<QString, 33> valori;
    titoli[0] = u"Data trasporto:"_s;
    titoli[1] = u"Pagamento"_s;
    titoli[2] = u"Sub-Agente"_s;
    titoli[3] = u"Agente"_s;
    titoli[4] = u"Colore"_s;
    valori[5] = u"resto"_s;  // no title: cleared
    // Titles map to fixed defaults. "Sub-Agente" must give "Sub Agente" and not the plain "Agente"
    // default, although it contains that word. An unknown title ("Colore") and a slot with no
    // title both end up empty. The result is true because at least one value changed.
    EXPECT_TRUE(DefaultCampiAggiuntivi(titoli, valori, true));
    EXPECT_EQ(valori[0], u"[Data Oggi]"_s);
    EXPECT_EQ(valori[1], u"Condizioni di Pagamento"_s);
    EXPECT_EQ(valori[2], u"Sub Agente"_s);
    EXPECT_EQ(valori[3], u"Agente"_s);
    EXPECT_EQ(valori[4], QString());
    EXPECT_EQ(valori[5], QString());
    // With every value already at its default the second call changes nothing and returns false.
    EXPECT_FALSE(DefaultCampiAggiuntivi(titoli, valori, true)) << "nothing changes again";

    // The index is 1-based: 2 reads titoli[1]. Slot 9 has no title and 34 is past the 33 slots,
    // and both give "-".
    EXPECT_EQ(TitoloCampoAgg(titoli, 2), u"Pagamento"_s);
    EXPECT_EQ(TitoloCampoAgg(titoli, 9), u"-"_s);
    EXPECT_EQ(TitoloCampoAgg(titoli, 34), u"-"_s);
}

TEST_F(CampiDoc, SdiDataText)
{
    std::array<QString, 11> valori;
    // With all eleven values empty the text is empty unless the flag is set; with the flag set the
    // fixed layout is produced, ending in "S|".
    EXPECT_EQ(ComponiDatiSdI(valori, false), QString());
    EXPECT_EQ(ComponiDatiSdI(valori, true), u"^1||||||||||||S|"_s);
    valori[0] = u"a|b"_s;
    // A bar inside a value becomes a space, so it cannot shift the bar-separated fields that
    // follow.
    EXPECT_EQ(ComponiDatiSdI(valori, false), u"^1|a b||||||||||||"_s);
}

TEST_F(CampiDoc, PrintedFlagsAndTheInvoiceWorkCycle)
{
    Rec_TestFatt2v t;
    t.StampatoDoc3 = 1;
    // Starting from 1, marking copy 2 gives 3, and true reports the change.
    EXPECT_TRUE(SegnaStampato(t, 2, 2));
    EXPECT_EQ(t.StampatoDoc3, 3);
    // The same value again changes nothing and returns false; 5 is also refused and leaves the
    // flags as they are.
    EXPECT_FALSE(SegnaStampato(t, 2, 1));
    EXPECT_EQ(t.StampatoDoc3, 3);
    EXPECT_FALSE(SegnaStampato(t, 2, 5));

    // Marking kind 1 with value 3 also sets the work type to 9 and the phase to 1.
    EXPECT_TRUE(SegnaStampato(t, 1, 3));
    EXPECT_EQ(t.TipoLavDoc, 9);
    EXPECT_EQ(t.NumFaseDoc, 1);
}

TEST_F(CampiDoc, DueDateTexts)
{
    // The leading 2 is the number of due dates, followed by date and amount pairs.
    const QString scad = u"2|30/01/2024|500,00|28/02/2024|1 500,00"_s;
    // At width 100 each pair is written as "date - amount; ".
    EXPECT_EQ(TestoScadenze(scad, 100), u"30/01/2024 - 500,00; 28/02/2024 - 1 500,00; "_s);
    // The dashed form is 21 + 23 = 44 characters, more than 40. Dropping " - " gives 19 + 21 = 40,
    // which fits exactly.
    EXPECT_EQ(TestoScadenze(scad, 40), u"30/01/2024 500,00; 28/02/2024 1 500,00; "_s);
    // At 20 even the short form is too long, so the text is cut to exactly 20 characters ending in
    // " ...".
    const QString corto = TestoScadenze(scad, 20);
    EXPECT_EQ(corto.size(), 20);
    EXPECT_TRUE(corto.endsWith(u" ..."_s));
    // The bar list drops the leading count and removes the space inside "1 500,00".
    EXPECT_EQ(ListaScadenzeBarre(scad), u"30/01/2024|500,00|28/02/2024|1500,00"_s);
    EXPECT_EQ(DateScadenzeDoc(scad, 100), u"30/01/2024 - 28/02/2024"_s);
    // A string without the count and pair layout gives an empty text.
    EXPECT_EQ(TestoScadenze(u"x"_s, 100), QString());
}

TEST_F(CampiDoc, RowKinds)
{
    TipiRiga p;
    p.SubtotaliRigheOk = true;
    p.PrefissoRigaSpeciale = u"**"_s;
    int tipo = -1;
    // The prefix followed by PRZ gives kind 2, followed by QTA kind 0, and alone kind 1.
    EXPECT_TRUE(RigaSpecialeCodice(u"**PRZ"_s, p, tipo));
    EXPECT_EQ(tipo, 2);
    EXPECT_TRUE(RigaSpecialeCodice(u"**QTA"_s, p, tipo));
    EXPECT_EQ(tipo, 0);
    EXPECT_TRUE(RigaSpecialeCodice(u"**"_s, p, tipo));
    EXPECT_EQ(tipo, 1);
    // The prefix counts only at the start of the code.
    EXPECT_FALSE(RigaSpecialeCodice(u"A**"_s, p, tipo));
    EXPECT_TRUE(NotaInterna(u"NOTE_INT"_s));
    EXPECT_FALSE(NotaInterna(u"NOTE"_s));

    ARTC vuota;
    // A default-built row counts as empty or special.
    EXPECT_TRUE(RigaVuotaOSpeciale(vuota, p));
    ARTC merce;
    merce.REC.DSCR = u"Vite"_s;
    EXPECT_TRUE(RigaMerce(merce, p));
    // With subtotal rows enabled, the special prefix as article code stops the row counting as
    // goods even though it has a description.
    merce.REC.CodArt = u"**"_s;
    EXPECT_FALSE(RigaMerce(merce, p));
    p.SubtotaliRigheOk = false;
    // With subtotal rows disabled the prefix loses its meaning and the row is goods again.
    EXPECT_TRUE(RigaMerce(merce, p));
}

TEST_F(CampiDoc, CustomerNameLines)
{
    Rec_TestFatt2v t;
    t.DestFattNom1 = u"Bianchi-Verdi:"_s;
    t.DestFattNom2 = u"S.r.l."_s;
    // Hyphen and colon become spaces, and the join adds one more, hence the double space before
    // "S.r.l.". The raw form keeps the punctuation and joins with one space.
    EXPECT_EQ(NomeClienteDoc(t), u"Bianchi Verdi  S.r.l."_s);
    EXPECT_EQ(NomeClienteDocGrezzo(t), u"Bianchi-Verdi: S.r.l."_s);
    t.PartitaIva = u"01234567890"_s;
    // The flag decides whether the VAT-number note is produced at all.
    EXPECT_EQ(TestoPivaCf(t, true), u" [PI=01234567890]"_s);
    EXPECT_EQ(TestoPivaCf(t, false), QString());
    // true gives the C marker with code 15 after the postcode.
    EXPECT_EQ(ComponiChiaveCap(u"20100"_s, true, 15), u"20100|#C15#"_s);
}

// An articles archive whose VAT field (5) has the lookup table "ALIQUOTE".
class CodiciIva : public ::testing::Test {
protected:
    // The ASSERT aborts SetUp before a broken temporary folder is used. The reset comes before the
    // folder and archive are set, or it would clear them.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaArchivi = m_dir.path() + u'/';
        archive::statoArchivi().ArchArticoli =
            archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
        archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
        archive::AzzeraTabellaCampi(arc->DatiCampi);
        // Field 1 is 10 characters long and starts at 1, so field 5 starts at 11 and is 6 long.
        const int campi[][2] = {{1, 10}, {5, 6}};
        int inizio = 1;
        int pos = 0;
        for (const auto& [numero, lunghezza] : campi) {
            // Descriptor slots are 1-based, and CorrCampiDef3 maps a field number to its slot:
            // field 5 lands in slot 2, which is why slot 2 gets the table name below.
            archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(++pos)];
            f.NomeCampo = u"Campo "_s + QString::number(numero);
            f.InizioCampo = inizio;
            f.LunghCampo = lunghezza;
            arc->DAT.CorrCampiDef3[std::size_t(numero)] = pos;
            inizio += lunghezza;
        }
        arc->Arita = pos;
        arc->DatiCampi[2].NFTAB = u"ALIQUOTE"_s;
        // The table lines alternate value and comment: 22 is paired with "Aliquota ordinaria", 100
        // with a bracketed nature, and 200 with a bare one.
        scriviTabella({u"22"_s, u"Aliquota ordinaria"_s, u"4"_s, u"Aliquota minima"_s, u"100"_s,
                       u"[N4] Esente art. 10"_s, u"200"_s, u"N2.2 Non soggetto"_s});
    }
    void TearDown() override { platform::resetAllState(); }

    QString tabella() const { return m_dir.path() + u"/ALIQUOTE.tab"_s; }
    void scriviTabella(const QStringList& righe)
    {
        ASSERT_TRUE(platform::writeTextLines(tabella(), righe));
    }

    QTemporaryDir m_dir;
};

TEST_F(CodiciIva, NatureAndDescriptionOfEachVatValue)
{
    struct Caso {
        double iva;
        bool opzione;
        const char16_t* natura;
        const char16_t* descrizione;
        const char16_t* testoRiga;
    };
    // The row text is the nature when one is found, otherwise the value. 200 without the option
    // prints as "0", not "200". 10 is not in the table: empty nature and description, and row text
    // "10".
    const std::vector<Caso> casi = {
        {22, false, u"", u"Aliquota ordinaria", u"22"},
        {4, false, u"", u"Aliquota minima", u"4"},
        {100, false, u"N4", u"Esente art. 10", u"N4"},
        {200, true, u"N2.2", u"Non soggetto", u"N2.2"},
        {200, false, u"", u"N2.2 Non soggetto", u"0"},
        {10, false, u"", u"", u"10"},
        {0, true, u"", u"", u"0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.iva) + (c.opzione ? " with" : " without") + " option");
        // The last answer is cached (see TheLastAnswerIsKeptUntilTheTableIsSaved), so it is
        // cleared for every case to make each one read the table.
        report::cacheIva() = {};
        QString natura;
        QString descrizione;
        LeggiCodiceIva(c.iva, c.opzione, natura, descrizione);
        EXPECT_EQ(natura, QString::fromUtf16(c.natura));
        EXPECT_EQ(descrizione, QString::fromUtf16(c.descrizione));
        EXPECT_EQ(NaturaCodiceIva(c.iva, c.opzione), QString::fromUtf16(c.natura));
        EXPECT_EQ(DescrCodiceIva(c.iva, c.opzione), QString::fromUtf16(c.descrizione));
        EXPECT_EQ(TestoIvaRiga(c.iva, c.opzione), QString::fromUtf16(c.testoRiga));
    }
}

TEST_F(CodiciIva, NoTableNoArchiveOrAMissingFileGiveEmptyTexts)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const std::vector<Caso> casi = {
        {"no table on the field",
         [] { archive::statoArchivi().ArchArticoli->DatiCampi[2].NFTAB.clear(); }},
        {"no VAT field", [] { archive::statoArchivi().ArchArticoli->DAT.CorrCampiDef3[5] = 0; }},
        {"no archive", [] { archive::statoArchivi().ArchArticoli.reset(); }},
        {"table file missing", [this] { QFile::remove(tabella()); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case breaks one prerequisite, some for good (archive reset, file removed). Calling
        // SetUp again rebuilds the archive, rewrites the table file and resets state before the
        // next break.
        SetUp();
        c.prepara();
        EXPECT_EQ(DescrCodiceIva(22, false), QString());
        // Without a readable table, 100 no longer yields N4 and prints as "0".
        EXPECT_EQ(TestoIvaRiga(100, false), u"0"_s);
    }
}

TEST_F(CodiciIva, TheLastAnswerIsKeptUntilTheTableIsSaved)
{
    EXPECT_EQ(DescrCodiceIva(22, false), u"Aliquota ordinaria"_s);
    // Rewriting the file alone does not refresh the cached answer.
    scriviTabella({u"22"_s, u"Ordinaria"_s, u"4"_s, u"Minima"_s});
    // 22.004 lies within 0.01 of the cached 22, so the old description comes back.
    EXPECT_EQ(DescrCodiceIva(22.004, false), u"Aliquota ordinaria"_s) << "hit within 0.01";
    // A different value misses the cache, reads the rewritten file and refreshes the cache.
    EXPECT_EQ(DescrCodiceIva(4, false), u"Minima"_s) << "another value reads the table";
    EXPECT_EQ(DescrCodiceIva(22, false), u"Ordinaria"_s);

    // Edited in the table dialog and saved: the next lookup reads the new comment.
    report::statoTabella().FileTabellaAttiva = tabella();
    // Loads the table into the grid so the save below goes through the table dialog's path.
    report::CaricaTabella(tabella(), true, false);
    // The cell edited is the one holding the comment for 22, as the last expectation shows.
    report::StringGrid1_Vis().setCell(1, 1, u"Aliquota 22%"_s);
    ASSERT_TRUE(report::SalvaTabella());
    // Saving the table drops the cached answer, so the edited comment is read at once.
    EXPECT_EQ(DescrCodiceIva(22, false), u"Aliquota 22%"_s);
}

TEST_F(CampiDoc, ChargeLabelsFromTheListOrTheirDefaults)
{
    struct Caso {
        const char16_t* lista;
        bool conai;
        int contributo;
        std::array<const char16_t*, 5> nomi;
    };
    // Labels come from a bar-separated list, and empty or blank entries fall back to defaults. The
    // CONAI flag replaces the second default. Contribution 0, 1 and 2 choose Contributi, INPS or
    // Enasarco for the fifth. A sixth entry is ignored.
    const std::vector<Caso> casi = {
        {u"",
         false,
         0,
         {u"Trasporto", u"Spese Varie", u"Spese bolli", u"Ritenuta d'Acc.", u"Contributi"}},
        {u"",
         true,
         1,
         {u"Trasporto", u"Contr. CONAI", u"Spese bolli", u"Ritenuta d'Acc.", u"INPS"}},
        {u"Porto| |Bolli",
         false,
         2,
         {u"Porto", u"Spese Varie", u"Bolli", u"Ritenuta d'Acc.", u"Enasarco"}},
        {u"A|B|C|D|E|F", false, 0, {u"A", u"B", u"C", u"D", u"E"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.lista).toStdString());
        const std::array<QString, 5> nomi =
            NomiSpese(QString::fromUtf16(c.lista), c.conai, c.contributo);
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(nomi[k], QString::fromUtf16(c.nomi[k]));
    }

    base::impostazioni().NomiSpeseVendite = u"Vendita"_s;
    base::impostazioni().NomiSpeseAcquisti = u"Acquisto"_s;
    // Document type 1 takes the sales list and type 5 the purchases list.
    EXPECT_EQ(NomiSpeseTipo(1, DocTypeParams{})[0], u"Vendita"_s);
    EXPECT_EQ(NomiSpeseTipo(5, DocTypeParams{})[0], u"Acquisto"_s);
}

// Issue 106: the charge labels are read again from the shared settings before a print; a
// shared file that did not open put every shared setting back to its default, the labels the
// user gave among them, and the print showed "Trasporto". The settings in memory are kept
// then.
TEST_F(CampiDoc, Issue106_ChargeLabelsKeepTheSettingsInMemoryWhenTheSharedFileDoesNotOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    base::cartelle().CartellaParametri = dir.path() + u'/';
    // The shared settings file path depends on CartellaParametri, so it is taken after the folder
    // is set.
    const QString file = base::PercorsoMulti();
    // The file as another workstation left it: transport renamed "Nolo".
    base::ImpostaDefaultMulti();
    base::impostazioni().NomiSpeseVendite = u"Nolo"_s;
    ASSERT_TRUE(base::ScriviMulti());
    const QByteArray nolo = testsupport::readBytes(file);
    struct Caso {
        const char* nome;
        int file;  // 0 missing, 1 a folder that does not open, 2 the other workstation's
        QString etichetta;
    };
    const Caso casi[] = {
        {"missing", 0, u"Porto"_s}, {"folder", 1, u"Porto"_s}, {"readable", 2, u"Nolo"_s}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // Removes both the file and a folder of the same name so each case starts from nothing,
        // whatever the previous case left.
        QFile::remove(file);
        QDir(file).removeRecursively();
        if (k.file == 1) {
            ASSERT_TRUE(QDir().mkpath(file + u"/dentro"_s));
        }
        if (k.file == 2)
            testsupport::writeBytes(file, nolo);
        // Sets in-memory labels that differ from the file, so the result shows whether the file
        // was read.
        base::impostazioni().NomiSpeseVendite = u"Porto"_s;
        base::impostazioni().NomiSpeseAcquisti = u"Dogana"_s;
        // CaricaNomiSpese reads the shared settings before building the labels. The file's "Nolo"
        // wins only when it opens; otherwise "Porto" stays.
        EXPECT_EQ(CaricaNomiSpese(1, DocTypeParams{})[0], k.etichetta);
        if (k.file != 2) {
            // When the file does not open, the other in-memory settings also survive.
            EXPECT_EQ(base::impostazioni().NomiSpeseAcquisti, u"Dogana"_s);
        }
    }
}

TEST_F(CampiDoc, PackagesCountAsQuantitiesOnlyInOrders)
{
    struct Caso {
        int impostazione;
        int tipo;
        bool comeQta;
    };
    // Only setting 1 with types 3 and 7 counts packages as quantities; type 1 and 2, setting 0 and
    // setting 2 do not.
    const std::vector<Caso> casi = {
        {1, 3, true}, {1, 7, true}, {1, 1, false}, {1, 2, false}, {0, 3, false}, {2, 7, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.impostazione) + "/" + std::to_string(c.tipo));
        EXPECT_EQ(ColliComeQta(c.impostazione, c.tipo), c.comeQta);
        // When counted as quantities the decimals become 21 in place of the 14 passed in;
        // otherwise 14 comes back unchanged.
        EXPECT_EQ(DecimaliColli(ColliComeQta(c.impostazione, c.tipo), 14), c.comeQta ? 21 : 14);
    }
}

/// An archive of the given kind whose fields are the given numbers, 30 characters each.
std::unique_ptr<archive::RecArchivio> archivioConCampi(archive::Tarchivio tipo,
                                                       const std::vector<int>& numeri)
{
    // Zeroing CorrCampiDef3 makes every field number not listed map to slot 0, the same value the
    // VAT test uses for "no VAT field". Field k is placed at 1 + 30·(k−1): slot 2 starts at 31.
    auto arc = archive::CreaDescrittoreArchivio(tipo, u"PROVA"_s);
    archive::AzzeraTabellaCampi(arc->DatiCampi);
    arc->DAT.CorrCampiDef3.fill(0);
    int pos = 0;
    for (int n : numeri) {
        archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(++pos)];
        f.NomeCampo = u"Campo "_s + QString::number(n);
        f.InizioCampo = 1 + 30 * (pos - 1);
        f.LunghCampo = 30;
        arc->DAT.CorrCampiDef3[std::size_t(n)] = pos;
    }
    arc->Arita = pos;
    return arc;
}

archive::ELEM* aggiungiElemento(archive::RecArchivio& arc, std::int32_t codice,
                                const QByteArray& campo1)
{
    archive::ELEM* e = archive::newElement(arc);
    e->CodiceInt = codice;
    // Padding to 30 makes the text fill exactly field 1.
    archive::ImpostaTestoElemento(e, archive::REC_254{campo1.leftJustified(30, ' ')});
    // Linking after the last element keeps the elements in the order they were added.
    archive::linkAfter(arc, archive::UltimoElemento(arc.PE), e);
    return e;
}

TEST_F(CampiDoc, CommittedStockFieldsAskBeforeGoingOnAndNoSwitchesItOff)
{
    const QString q68 = u"Attenzione! Non è assegnato il campo \""_s +
                        archive::NomeCampoArticoloNumerato(68) +
                        u"\".  Vuoi continuare a gestire l’impegnato"_s;
    const QString q4749 = u"Attenzione! Non sono assegnati correttamente i campi \""_s +
                          archive::NomeCampoArticoloNumerato(47) + u"\" e \""_s +
                          archive::NomeCampoArticoloNumerato(49) +
                          u"\".  Vuoi continuare a gestire l’impegnato"_s;
    struct Caso {
        const char* nome;
        std::vector<int> campi;
        bool impegnato;
        int risposta;
        QString domanda;
        bool dopo;
        bool avvisoConai;
    };
    // With the committed stock switched on, a missing field 68 asks one question. Answer 1 keeps
    // the switch on and answer 2 turns it off. Missing both 47 and 49 asks a joined question,
    // while 49 alone asks nothing. With the switch off nothing is asked.
    const std::vector<Caso> casi = {
        {"off: nothing asked", {1}, false, 1, {}, false, true},
        {"68 missing, Si", {1, 47, 49}, true, 1, q68, true, true},
        {"68 missing, No", {1, 47, 49}, true, 2, q68, false, true},
        {"47 and 49 missing, No", {1, 68}, true, 2, q4749, false, true},
        {"only 49 missing", {1, 47, 68}, true, 2, {}, true, false},
        {"all assigned", {1, 47, 49, 68}, true, 2, {}, true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        archive::statoArchivi().ArchArticoli = archivioConCampi(archive::AArticoli78, c.campi);
        // The presenter gives the scripted answer to the question and records its text.
        base::RecordingPresenter rec;
        base::ScopedPresenter guard(&rec);
        rec.answers = {c.risposta};
        bool impegnato = c.impegnato;
        ControllaCampiImpegnato(impegnato);
        EXPECT_EQ(impegnato, c.dopo);
        EXPECT_EQ(rec.texts(), c.domanda.isEmpty() ? QStringList() : QStringList{c.domanda});

        // The packaging-fee check warns of the same fields and changes nothing.
        rec.clear();
        ControllaCampiConai(true);
        ControllaCampiConai(false);
        // Across the two calls at most one text appears, and only where 68 or both 47 and 49 are
        // missing.
        EXPECT_EQ(rec.texts().size(), c.avvisoConai ? 1 : 0);
    }
}

TEST_F(CampiDoc, Field22BecomesNumericWithTheQuantitiesCode)
{
    for (const bool con22 : {true, false}) {
        SCOPED_TRACE(con22);
        // Field 22 (or 23 in the control case) is placed in slot 2, the slot inspected below.
        archive::statoArchivi().ArchArticoli = archivioConCampi(
            archive::AArticoli78, con22 ? std::vector<int>{1, 22} : std::vector<int>{1, 23});
        ImpostaDecimaliCampo22(15);
        const archive::INF_CAMPI& f = archive::statoArchivi().ArchArticoli->DatiCampi[2];
        // Only an assigned field 22 becomes numeric with the given decimals; with 23 in slot 2 the
        // slot stays untouched.
        EXPECT_EQ(f.NUMOK, con22 ? 1 : 0);
        EXPECT_EQ(f.ARRNM, con22 ? 15 : 0);
    }
    archive::statoArchivi().ArchArticoli.reset();
    ImpostaDecimaliCampo22(15);  // no archive: nothing to do
}

TEST_F(CampiDoc, TextToValueByPicture)
{
    struct Caso {
        const char16_t* testo;
        int picture;
        bool ok;
        double valore;
    };
    // The dot is read as thousands and the comma as decimal. Empty text is valid and gives 0. A
    // trailing plus gives 2 → 2000. Invalid text fails and also sets the value to 0.
    const std::vector<Caso> casi = {
        {u"1.234,56", 12, true, 1234.56}, {u"", 12, true, 0},     {u"-7", 12, true, -7},
        {u"2+", 12, true, 2000},          {u"abc", 12, false, 0}, {u"3,5", 14, true, 3.5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.testo).toStdString());
        // Starting at 99 shows that every case writes the output, even on failure.
        double v = 99;
        EXPECT_EQ(ValoreTesto(QString::fromUtf16(c.testo), v, c.picture), c.ok);
        EXPECT_DOUBLE_EQ(v, c.valore);
    }
}

TEST_F(CampiDoc, Issue83_ThePostcodeKeyNamesTheCustomerOrTheSupplier)
{
    Rec_TestFatt2v t;
    t.Cap = u"20121"_s;
    t.NOMECLIFATT = 15;
    // The flag picks C for customer or F for supplier, followed by NOMECLIFATT.
    EXPECT_EQ(ChiaveCapCliente(t, true), u"20121|#C15#"_s);
    EXPECT_EQ(ChiaveCapCliente(t, false), u"20121|#F15#"_s);
}

TEST_F(CampiDoc, Issue83_TheDocumentsLogLineCarriesTheLastCashBookRegistration)
{
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    s.LetNumDoc = 5;
    s.Testata.REC.NUM_FATT = 7;
    s.Testata.REC.ALFN_FATT2 = u"7"_s;
    s.Testata.REC.DestFattNom1 = u"Rossi"_s;
    base::statoRoutineVarie().NumProgrPN = 13;
    // The log line is built from the current document state set above and the cash-book counter.
    const QString riga = DescrLogDoc();
    EXPECT_TRUE(riga.startsWith(u" ["_s)) << riga.toStdString();
    EXPECT_TRUE(riga.contains(u" ND=5"_s)) << riga.toStdString();
    // PN=12 comes from a counter of 13, one less than its current value.
    EXPECT_TRUE(riga.endsWith(u"->FT245A {PN=12} (V5A24)"_s)) << riga.toStdString();
}

TEST_F(CampiDoc, RecipientFirstNameAndRestFromTheHeader)
{
    struct Caso {
        const char16_t* riga1;
        const char16_t* riga2;
    };
    const std::vector<Caso> casi = {
        {u"Rossi Mario", u""},
        {u"Mario", u"Di Rossi"},
        {u"Bianchi", u"Verdi Anna"},
        {u"", u""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.riga1).toStdString());
        Rec_TestFatt2v t;
        t.DestFattNom1 = QString::fromUtf16(c.riga1);
        t.DestFattNom2 = QString::fromUtf16(c.riga2);
        QString nome, resto, attesoNome, attesoResto;
        // The recipient split must agree with SeparaNomeCognome applied to the two header lines,
        // including when both are empty.
        NomeCognomeDestinatario(t, nome, resto);
        SeparaNomeCognome(t.DestFattNom1, t.DestFattNom2, attesoNome, attesoResto);
        EXPECT_EQ(nome, attesoNome);
        EXPECT_EQ(resto, attesoResto);
    }
}

TEST_F(CampiDoc, CustomerPositionedByCodeByNameOrBySearch)
{
    struct Caso {
        const char* nome;
        int codice;
        const char16_t* nome1;
        bool perNome;
        int tipo;
        int risposta;
        int trovato;  ///< code of the element found; 0 none
        const char16_t* domanda;
    };
    // Name matching ignores case and outer spaces, and is used only when the flag is set. A
    // missing name asks whether to search, naming "Destinatario" for type 1 and "Mittente" for
    // type 5. Answer 1 runs the search callback and answer 2 returns none. Code 9999993 asks
    // nothing and finds nothing.
    const std::vector<Caso> casi = {
        {"by code", 12, u"", false, 1, 0, 12, nullptr},
        {"by name", 99, u" verdi spa ", true, 1, 0, 13, nullptr},
        {"not by name without the flag", 99, u"VERDI SPA", false, 1, 0, 0, nullptr},
        {"search on Si", 99, u"Neri", true, 1, 1, 14,
         u"Destinatario (Neri) non trovato. Ricercare"},
        {"no search on No", 99, u"Neri", true, 5, 2, 0, u"Mittente (Neri) non trovato. Ricercare"},
        {"the counter-sale code asks nothing", 9999993, u"Neri", true, 1, 1, 0, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto arc = archivioConCampi(archive::AClienti7, {1});
        aggiungiElemento(*arc, 12, "ROSSI SRL");
        aggiungiElemento(*arc, 13, "Verdi SpA");
        archive::ELEM* cercato = aggiungiElemento(*arc, 14, "Neri Srl");
        base::RecordingPresenter rec;
        base::ScopedPresenter guard(&rec);
        rec.answers = {c.risposta};
        Rec_TestFatt2v t;
        t.DestFattNom1 = QString::fromUtf16(c.nome1);
        // -5 is a marker: on failure the header code must stay untouched while the key gets -1.
        t.NOMECLIFATT = -5;
        RecKeyDoc key;
        QString titolo;
        archive::ELEM* e = PosizionaAnagraficaDoc(arc.get(), c.codice, c.perNome, c.tipo, t, key,
                                                  [&](archive::RecArchivio*, const QString& tit) {
                                                      titolo = tit;
                                                      return cercato;
                                                  });
        EXPECT_EQ(e ? e->CodiceInt : 0, c.trovato);
        EXPECT_EQ(rec.texts(),
                  c.domanda ? QStringList{QString::fromUtf16(c.domanda)} : QStringList());
        if (c.trovato) {
            // On success the archive's current element is set to the one found.
            EXPECT_EQ(arc->PElemtr, e);
            EXPECT_EQ(t.NOMECLIFATT, c.trovato);
            EXPECT_EQ(key.NOMECLIFATT, c.trovato);
        } else {
            EXPECT_EQ(t.NOMECLIFATT, -5);
            EXPECT_EQ(key.NOMECLIFATT, -1);
        }
        if (c.trovato == 14) {
            EXPECT_EQ(titolo, u"Destinatario del documento"_s);
        }
    }

    base::RecordingPresenter rec;
    base::ScopedPresenter guard(&rec);
    Rec_TestFatt2v t;
    RecKeyDoc key;
    // With no archive, and then with an archive without elements, the result is null and one
    // message each is recorded, in that order.
    EXPECT_EQ(PosizionaAnagraficaDoc(nullptr, 1, true, 1, t, key), nullptr);
    auto vuoto = archivioConCampi(archive::AClienti7, {1});
    EXPECT_EQ(PosizionaAnagraficaDoc(vuoto.get(), 1, true, 1, t, key), nullptr);
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_TRUE(rec.entries[0].text.contains(u"Archivio inesistente"_s));
    EXPECT_TRUE(rec.entries[1].text.contains(u"Archivio vuoto"_s));
}

class AvvisoDifferita : public parametritest::AmbienteParametri {};

TEST_F(AvvisoDifferita, ShownForDeferredInvoicesAndSwitchedOffInTheSavedSettings)
{
    struct Caso {
        int tipo;
        int forn2;
        bool attivo;
        bool mostrato;
    };
    // The warning appears for type 1 with TipoDocForn2 2 and for type 5 with 10. It does not
    // appear when TipoDocForn2 is 0, for type 2 or type 30, or when the setting is off.
    const std::vector<Caso> casi = {
        {1, 2, true, true},  {5, 10, true, true},   {1, 0, true, false},
        {2, 2, true, false}, {1, 10, false, false}, {30, 2, true, false},
    };
    base::ScopedPresenter guard(&rec);
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.tipo) + "/" + std::to_string(c.forn2));
        rec.clear();
        base::impostazioni().AvvisoScaricoDifferitaOk = c.attivo;
        Rec_TestFatt2v t;
        t.TipoDocForn2 = std::uint8_t(c.forn2);
        t.ALFN_FATT2 = u"12/A"_s;
        AvvisoScaricoDifferita(c.tipo, t);
        EXPECT_EQ(rec.texts(), c.mostrato ? QStringList{u"Attenzione: Scarico la fattura "
                                                        u"differita N. 12/A"_s}
                                          : QStringList());
        // Without the tick the setting is left as it was.
        EXPECT_EQ(base::impostazioni().AvvisoScaricoDifferitaOk, c.attivo);
    }

    // Ticking the box saves the switch, and only it, into the system settings file.
    base::impostazioni().AvvisoScaricoDifferitaOk = true;
    // Saving Firma1 to the file first lets the reload below show whether the tick wrote the whole
    // settings or only the switch.
    base::impostazioni().Firma1 = u"Sul file"_s;
    ASSERT_TRUE(base::ScriviSys());
    base::impostazioni().Firma1 = u"Solo in memoria"_s;
    rec.clear();
    rec.tickDontShowAgain = true;
    Rec_TestFatt2v t;
    t.TipoDocForn2 = 2;
    AvvisoScaricoDifferita(1, t);
    // The tick turns the switch off in memory.
    EXPECT_FALSE(base::impostazioni().AvvisoScaricoDifferitaOk);
    base::impostazioni().AvvisoScaricoDifferitaOk = true;
    // Reloading from the file proves the switch was saved as off, while Firma1 still holds the
    // file's value and not the one set only in memory.
    base::LeggiSys();
    EXPECT_FALSE(base::impostazioni().AvvisoScaricoDifferitaOk);
    EXPECT_EQ(base::impostazioni().Firma1, u"Sul file"_s);
    rec.clear();
    // Once switched off, the warning no longer appears.
    AvvisoScaricoDifferita(1, t);
    EXPECT_TRUE(rec.texts().isEmpty());
}

}  // namespace
