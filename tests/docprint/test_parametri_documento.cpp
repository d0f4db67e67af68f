/*
 * Exercises the document-type parameter files. LeggiRigheParametri reads the CP1252 lines of such
 * a file into a ParametriDocumento over defaults from ImpostaDefaultParametriDocumento,
 * RegoleDopoLettura corrects values for a ContestoParametri, and BytesParametri writes the lines
 * back. LeggiParametriDocumento, which combines these steps, is tested for its short-file report,
 * its layout search and write-back, the companion file of each workstation, and its backup
 * fallback. SalvaParametriDocumento is tested on a full disk and for when it makes backups, and
 * LoadLayoutNames for the names taken from .Pdp layouts. Each test gets a temporary parameters
 * folder, a recording presenter and freshly reset global state.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/presenter.h"
#include "docprint/file_layout.h"
#include "docprint/layout.h"
#include "docprint/parametri_documento.h"
#include "docstore/listini_personali.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// A parameters file written here line by line (index = line number), apart from the table
// under test: every value in the form the writer gives it.
QStringList righeFattura()
{
    // One extra slot lets the index equal the file line number while filling; removeFirst then
    // leaves exactly RigheParametriDoc lines in file order. Any line not set stays empty.
    QStringList r(RigheParametriDoc + 1);
    r[1] = u"Fattura Accompagnatoria"_s;
    r[2] = u"1,5"_s;
    r[6] = u"Pagamento"_s;
    r[7] = u"Modalità di pagamento"_s;
    r[104 - 2] = u"Ultimo dato"_s;
    r[106] = u"2"_s;
    r[107] = u"1"_s;
    r[108] = u"1"_s;
    r[110] = u"6"_s;
    r[111] = u"Fattura"_s;
    r[112] = u"Fattura Def"_s;
    r[115] = u"Lotto"_s;
    r[117] = u"-"_s;
    r[118] = u"1"_s;
    r[119] = u"Bolla"_s;
    r[121] = u"-"_s;
    r[123] = u"SNSN"_s;
    r[147] = u"22"_s;
    r[148] = u"**"_s;
    r[149] = u"Prezzo riservato"_s;
    r[152] = u"1"_s;
    r[156] = u"-"_s;
    r[208] = u"2"_s;
    r[211] = u"1"_s;  // an inverted flag that is off
    r[217] = u"1"_s;
    r[235] = u"Cassa"_s;
    r[236] = u"3"_s;
    r[245] = u"Banca"_s;
    r[246] = u"-4"_s;
    r[262] = u"Testo fattura elettronica"_s;
    r[263] = u"1"_s;
    r[459] = u"1"_s;
    r[477] = u"-1"_s;
    r[487] = u"Nota uno"_s;
    r[492] = u"Nota sei"_s;
    r[504] = u"ABC|DEF|"_s;
    r[513] = u"1"_s;
    r[525] = u"4"_s;
    r[527] = u"Voce sette"_s;
    r[528] = u"7"_s;
    r[529] = u"Nota sette"_s;
    r[542] = u"Voce dodici"_s;
    r[543] = u"12"_s;
    r[544] = u"Nota dodici"_s;
    r[547] = u"22"_s;
    r[554] = u"1"_s;
    r[557] = u"2"_s;
    // Dropping the unused slot turns index k into file line k + 1, which is the form that every
    // later edit of righe uses.
    r.removeFirst();
    return r;
}

QByteArray bytesDi(const QStringList& righe)
{
    // These bytes are what a parameters file on disk holds.
    return platform::joinCp1252Lines(righe);
}

ContestoParametri contesto(int tipo)
{
    ContestoParametri c;
    c.tipo = tipo;
    c.annoLavoro = 2024;
    return c;
}

class ParametriDocumentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
        // Only the parameters folder is redirected; SetUp sets the fixture's starting state, and
        // derived fixtures call it again to restore it.
        base::cartelle().CartellaParametri = m_dir.path() + u'/';
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<ParametriDocumento> m_p = std::make_unique<ParametriDocumento>();
};

TEST_F(ParametriDocumentoTest, LinesReadIntoTheirValues)
{
    ParametriDocumento& p = *m_p;
    // Defaults are set first, so any line the bytes do not supply keeps its default.
    ImpostaDefaultParametriDocumento(p, contesto(1));
    const EsitoParametri e = LeggiRigheParametri(bytesDi(righeFattura()), p);
    // e.righe counts the lines read; datiErrati stays false because every value parses.
    EXPECT_EQ(e.righe, RigheParametriDoc);
    EXPECT_FALSE(e.datiErrati);
    EXPECT_EQ(p.doc.titolo, u"Fattura Accompagnatoria"_s);
    EXPECT_EQ(p.numero[2], 1.5);
    EXPECT_EQ(p.doc.NomiDatiAggDoc[0], u"Pagamento"_s);
    EXPECT_EQ(p.DidascalieDatiAgg[0], u"Modalità di pagamento"_s);
    EXPECT_EQ(p.doc.NomiDatiAggDoc[32], u"Ultimo dato"_s);
    EXPECT_FALSE(p.doc.NumerazioneAlfaOk);
    EXPECT_TRUE(p.doc.VirgoletteOk);
    EXPECT_TRUE(p.doc.SubtotaliRigheOk);
    EXPECT_EQ(p.modelloPrincipale, u"Fattura"_s);
    EXPECT_EQ(p.terzoModello, u"Bolla"_s);
    EXPECT_EQ(p.doc.ScrittaSenzaPrezzo, u"Prezzo riservato"_s);
    EXPECT_EQ(p.doc.GestioneConai, 2);
    EXPECT_EQ(p.numero[211], 0) << "inverted flag written 1 is off";
    EXPECT_FALSE(p.doc.IvaNegativaOk);
    EXPECT_EQ(p.testo[262], u"Testo fattura elettronica"_s);
    EXPECT_EQ(p.numero[263], 1);
    EXPECT_EQ(p.numero[477], -1);
    EXPECT_EQ(p.doc.DatoAggModulo, 4);
    EXPECT_EQ(p.doc.IvaBolliDoc, 22.0);
    EXPECT_TRUE(p.doc.StampaTabVuotiOk);
    // The list of twelve entries, kept in three places.
    EXPECT_EQ(p.elencoTesto1[0], u"Cassa"_s);
    EXPECT_EQ(p.elencoNumero[0], 3);
    EXPECT_EQ(p.elencoTesto2[0], u"Nota uno"_s);
    EXPECT_EQ(p.elencoTesto1[5], u"Banca"_s);
    EXPECT_EQ(p.elencoNumero[5], -4);
    EXPECT_EQ(p.elencoTesto2[5], u"Nota sei"_s);
    EXPECT_EQ(p.elencoTesto1[6], u"Voce sette"_s);
    EXPECT_EQ(p.elencoNumero[6], 7);
    EXPECT_EQ(p.elencoTesto2[6], u"Nota sette"_s);
    EXPECT_EQ(p.elencoTesto1[11], u"Voce dodici"_s);
    EXPECT_EQ(p.elencoNumero[11], 12);
    EXPECT_EQ(p.elencoTesto2[11], u"Nota dodici"_s);
}

TEST_F(ParametriDocumentoTest, ReadingThenWritingGivesTheSameLinesButTheFieldNumbers)
{
    const QByteArray fixture = bytesDi(righeFattura());
    ImpostaDefaultParametriDocumento(*m_p, contesto(1));
    (void)LeggiRigheParametri(fixture, *m_p);
    // Byte-for-byte equality shows that every line read is written back in the same form,
    // including the empty ones.
    EXPECT_EQ(BytesParametri(*m_p), fixture);

    // An older file's archive field number becomes the field's key in the caption and is
    // written as 0.
    QStringList righe = righeFattura();
    righe[7] = u"5"_s;  // datum 1
    ContestoParametri c = contesto(1);
    // The mapping gives a name only for field 5; any other number gives an empty string.
    c.nomeCampoArchivio = [](int n) { return n == 5 ? u"Cognome"_s : QString(); };
    auto p = std::make_unique<ParametriDocumento>();
    ImpostaDefaultParametriDocumento(*p, c);
    (void)LeggiRigheParametri(bytesDi(righe), *p);
    RegoleDopoLettura(*p, c);
    EXPECT_EQ(p->DidascalieDatiAgg[0], u"[Cognome]"_s);
    EXPECT_TRUE(platform::splitCp1252Lines(BytesParametri(*p))[7].isEmpty());
}

TEST_F(ParametriDocumentoTest, DefaultsFollowTheDocumentType)
{
    struct Caso {
        int tipo;
        bool lavori;
        const char16_t* modello;
        double riga120;
        double riga136;
        double riga205;
        double riga231;
        bool suffisso;
    };
    // Types 1 and 5 switch on the invoice flags (120, 136 and 205, with 231 set to 3); type 2
    // switches on only 136 and 205; the others leave all of them 0. Only types 1 and 2 get a
    // suffix in text 212.
    const Caso casi[] = {
        {1, false, u"Fattura Def", 1, 1, 1, 3, true},
        {2, false, u"DdT Def", 0, 1, 1, 0, true},
        {3, true, u"O-Lavori Def", 0, 0, 0, 0, false},
        {4, false, u"Preventivo Def", 0, 0, 0, 0, false},
        {5, false, u"Fattura Acq Def", 1, 1, 1, 3, false},
        {7, false, u"Ordine Def", 0, 0, 0, 0, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.tipo);
        ContestoParametri c = contesto(k.tipo);
        // With ordiniLavoriOk on, type 3 takes the works-order default layout.
        c.ordiniLavoriOk = k.lavori;
        c.serie = 1;
        ImpostaDefaultParametriDocumento(*m_p, c);
        const ParametriDocumento& p = *m_p;
        EXPECT_EQ(p.modelloDefault, QString::fromUtf16(k.modello));
        EXPECT_EQ(p.modelloPrincipale, u"-"_s);
        EXPECT_EQ(p.quintoModello, u"-"_s);
        EXPECT_FALSE(p.doc.titolo.isEmpty());
        EXPECT_EQ(p.numero[120], k.riga120);
        EXPECT_EQ(p.numero[136], k.riga136);
        EXPECT_EQ(p.numero[205], k.riga205);
        EXPECT_EQ(p.numero[211], k.riga205) << "inverted flag on for the same types";
        EXPECT_EQ(p.numero[231], k.riga231);
        EXPECT_EQ(p.testo[212].isEmpty(), !k.suffisso);
        EXPECT_EQ(p.numero[110], 6);
        EXPECT_EQ(p.numero[477], -1);
        EXPECT_EQ(p.testo[115], u"Lotto"_s);
        EXPECT_EQ(p.doc.UnitaSenzaPrezzo, u"**"_s);
        EXPECT_EQ(p.doc.IvaContributoDoc, 22.0);
        EXPECT_TRUE(p.doc.NumerazioneAlfaOk);
        EXPECT_EQ(p.numeroPostazione[6], 1) << "the companion's inverted flag";
        // BytesParametri always writes exactly RigheParametriDoc lines, and the default
        // NumerazioneAlfaOk = true is written as "1".
        const QStringList righe = platform::splitCp1252Lines(BytesParametri(p));
        ASSERT_EQ(righe.size(), RigheParametriDoc);
        EXPECT_EQ(righe[105], u"1"_s) << "line 106";
    }
}

TEST_F(ParametriDocumentoTest, Line106IsOffOnlyWhenItHoldsTwo)
{
    const struct {
        const char16_t* riga;
        bool on;
    } casi[] = {{u"1", true}, {u"0", true}, {u"", true}, {u"2", false}, {u" 2 ", false}};
    for (const auto& k : casi) {
        SCOPED_TRACE(QString::fromUtf16(k.riga).toStdString());
        QStringList righe = righeFattura();
        righe[105] = QString::fromUtf16(k.riga);
        ImpostaDefaultParametriDocumento(*m_p, contesto(1));
        (void)LeggiRigheParametri(bytesDi(righe), *m_p);
        EXPECT_EQ(m_p->doc.NumerazioneAlfaOk, k.on);
        EXPECT_EQ(platform::splitCp1252Lines(BytesParametri(*m_p))[105], k.on ? u"1"_s : u"2"_s);
    }
}

TEST_F(ParametriDocumentoTest, RulesAfterReading)
{
    QStringList righe = righeFattura();
    righe[122] = u"  "_s;                // 123: blank payment pattern
    righe[220] = u"Cod-1_A; é/x"_s;      // 221: only letters, digits, blanks, - and _
    righe[474] = u"10"_s;                // 475 below 15
    righe[500] = u"  iban bancario "_s;  // 501 upper-cased, trimmed
    righe[503] = u"Primo||"_s;           // 504: empty second text
    righe[512] = QString();              // 513 below 1
    righe[556] = u"-3"_s;                // 557 below 1
    righe[106] = QString();              // 107 off
    // codiceArticoloFEOk is on only for type 4, so the last two expectations follow both the type
    // and that flag.
    for (int tipo : {1, 4}) {
        SCOPED_TRACE(tipo);
        ContestoParametri c = contesto(tipo);
        c.codiceArticoloFEOk = tipo == 4;
        auto p = std::make_unique<ParametriDocumento>();
        ImpostaDefaultParametriDocumento(*p, c);
        (void)LeggiRigheParametri(bytesDi(righe), *p);
        RegoleDopoLettura(*p, c);
        EXPECT_EQ(p->schemaPagamenti, u"SSSS"_s);
        // The ';' and '/' are dropped while the blank after ';' and the accented letter stay:
        // "Cod-1_A; é/x" becomes "Cod-1_A éx".
        EXPECT_EQ(p->testo[221], u"Cod-1_A éx"_s);
        // The value 10 is below 15, so it is replaced by 60.
        EXPECT_EQ(p->numero[475], 60);
        EXPECT_EQ(p->testo[501], u"IBAN BANCARIO"_s);
        EXPECT_EQ(p->testo[504], u"Primo|Primo|"_s);
        EXPECT_EQ(p->doc.ControlloSequenzaDoc, tipo == 1 ? 1 : 2);
        EXPECT_EQ(p->numero[557], tipo == 1 ? 1 : 2);
        EXPECT_EQ(p->numero[107], tipo == 1 ? 1 : 0) << "forced on for invoices";
        EXPECT_EQ(p->numero[470], tipo == 4 ? 3 : 0);
        EXPECT_EQ(p->testo[261], tipo == 4 ? u"Codice Articolo"_s : QString());
    }
}

TEST_F(ParametriDocumentoTest, AnOlderShortFileKeepsTheLaterDefaultsAndIsReported)
{
    QStringList righe = righeFattura().mid(0, 210);
    const QString file = percorso(u"SysFatA.dat"_s);
    writeBytes(file, bytesDi(righe));
    const ParametriDocumento p = LeggiParametriDocumento(file, contesto(1));
    EXPECT_EQ(p.doc.titolo, u"Fattura Accompagnatoria"_s);
    EXPECT_EQ(p.doc.GestioneConai, 2);
    EXPECT_EQ(p.numero[211], 1) << "line 211 keeps its default, not an empty line's";
    EXPECT_TRUE(p.doc.IvaNegativaOk);
    EXPECT_EQ(p.numero[470], 3);
    EXPECT_EQ(p.numero[477], -1);
    EXPECT_EQ(p.elencoTesto2[0], QString());
    // The shortened file produces exactly one message from the presenter.
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(
        u"Il programma non è riuscito a caricare i \"Parametri del documento\""_s));

    // The suite's reduced use does not report it; a whole file is not reported.
    m_rec.clear();
    ContestoParametri ridotto = contesto(1);
    // livelloParametri 2 is the reduced use that leaves the short file unreported.
    ridotto.livelloParametri = 2;
    (void)LeggiParametriDocumento(file, ridotto);
    writeBytes(file, bytesDi(righeFattura()));
    (void)LeggiParametriDocumento(file, contesto(1));
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(ParametriDocumentoTest, WithoutMainAndQuoteLayoutsTheFoundOnesAreWrittenBack)
{
    QStringList righe = righeFattura();
    // "-" means no main layout is chosen, and "Sparita" names a third layout that has no file.
    righe[110] = u"-"_s;  // main
    righe[111] = u"Fattura Def"_s;
    righe[118] = u"Sparita"_s;  // third: no such file
    righe[524] = QString();     // DatoAggModulo
    const QString file = percorso(u"SysFatA.dat"_s);
    writeBytes(file, bytesDi(righe));
    // Empty files are enough to count as layouts found in the parameters folder.
    for (const char16_t* nome :
         {u"FATTURA2.PDP", u"Fbase.pdp", u"DdT.Pdp", u"FAT058-Elettronica.pdp"})
        writeBytes(percorso(QString::fromUtf16(nome)), QByteArray());
    // The default layout names the additional data.
    writeBytes(percorso(u"Fattura Def.Pdp"_s), QByteArray());

    const ParametriDocumento p = LeggiParametriDocumento(file, contesto(1));
    // Names taken from found files come back with only the first letter upper case, for example
    // "FAT058-Elettronica.pdp" becomes "Fat058-elettronica".
    EXPECT_EQ(p.quintoModello, u"Fat058-elettronica"_s);
    EXPECT_EQ(p.modelloPrincipale, u"Fattura def"_s);
    EXPECT_EQ(p.secondoModello, u"Fattura2"_s);
    EXPECT_EQ(p.terzoModello, u"Fbase"_s) << "its own layout is missing";
    EXPECT_EQ(p.quartoModello, u"FAT058-Elettronica"_s) << "no file left, then the fixed name";
    // The file is written back in full: index 110 is the main layout's line and index 155 the
    // fifth's.
    const QStringList scritte = platform::splitCp1252Lines(readBytes(file));
    ASSERT_EQ(scritte.size(), RigheParametriDoc);
    EXPECT_EQ(scritte[110], u"Fattura def"_s);
    EXPECT_EQ(scritte[155], u"Fat058-elettronica"_s);
}

TEST_F(ParametriDocumentoTest, CompanionFileIsReadAndWrittenPerWorkstation)
{
    const QString file = percorso(u"SysDdtB.dat"_s);
    ParametriDocumento& p = *m_p;
    ImpostaDefaultParametriDocumento(p, contesto(2));
    p.modelloPrincipale = u"Bolla"_s;
    p.numeroPostazione[2] = 5;
    p.numeroPostazione[6] = 0;
    p.testoPostazione[12] = u"Stampante ufficio"_s;
    ASSERT_TRUE(SalvaParametriDocumento(file, p).ok);
    // The companion file sits next to the main one, named after it with a suffix after "_".
    const QString postazione = NomeFilePostazione(file);
    EXPECT_TRUE(postazione.startsWith(percorso(u"SysDdtB_"_s))) << postazione.toStdString();
    EXPECT_TRUE(postazione.endsWith(u".dat"_s));
    const QStringList righe = platform::splitCp1252Lines(readBytes(postazione));
    ASSERT_EQ(righe.size(), RigheParametriPostazione);
    // numeroPostazione[k] is on companion line k; numeroPostazione[6] = 0 is written as "1"
    // because that flag is stored inverted.
    EXPECT_EQ(righe[1], u"5"_s);
    EXPECT_EQ(righe[5], u"1"_s);
    EXPECT_EQ(righe[11], u"Stampante ufficio"_s);

    // Reading the main file also reads its companion, so the workstation values come back.
    const ParametriDocumento letti = LeggiParametriDocumento(file, contesto(2));
    EXPECT_EQ(letti.numeroPostazione, p.numeroPostazione);
    EXPECT_EQ(letti.testoPostazione, p.testoPostazione);
    EXPECT_EQ(letti.modelloPrincipale, u"Bolla"_s);
}

TEST_F(ParametriDocumentoTest, PrintModulesByNumber)
{
    ParametriDocumento& p = *m_p;
    ImpostaDefaultParametriDocumento(p, contesto(1));
    p.quintoModello = u"Preventivo"_s;
    p.modelloPrincipale = u" Fattura "_s;
    p.quartoModello = u"Elettronica"_s;
    // 1 gives the default layout, 2 the fifth, 3 the main one with its blanks trimmed, and 6 the
    // fourth; 4 gives empty here, and so does 7.
    EXPECT_EQ(NomeModuloStampa(p, 1), u"Fattura Def"_s);
    EXPECT_EQ(NomeModuloStampa(p, 2), u"Preventivo"_s);
    EXPECT_EQ(NomeModuloStampa(p, 3), u"Fattura"_s);
    EXPECT_EQ(NomeModuloStampa(p, 4), QString());
    EXPECT_EQ(NomeModuloStampa(p, 6), u"Elettronica"_s);
    EXPECT_EQ(NomeModuloStampa(p, 7), QString());
}

TEST_F(ParametriDocumentoTest, FullDiskSaveKeepsTheOldFile)
{
    const QString file = percorso(u"SysFatA.dat"_s);
    const QByteArray vecchio = bytesDi(righeFattura());
    writeBytes(file, vecchio);
    // The child runs with a file-size limit equal to the old file's size. The 200-character title
    // and the 20-character texts make the new content larger, so the write cannot finish, and the
    // child returns 1 only if the save claims success.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray&) {
            auto p = std::make_unique<ParametriDocumento>();
            ImpostaDefaultParametriDocumento(*p, contesto(1));
            p->doc.titolo = QString(200, u'X');
            for (QString& t : p->testo)
                t = QString(20, u'Y');
            return SalvaParametriDocumento(file, *p).ok ? 1 : 0;
        },
        rlim_t(vecchio.size()));
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0) << "the save says it failed";
    // The old file is unchanged, so a save that fails does not leave it truncated.
    EXPECT_EQ(readBytes(file), vecchio);
}

// Issue 100: a save copied the file over its "Old" and "Sv" backups even when the file had not
// been read (empty, cut short by a crash, or missing), so the only good copy, the one just
// read, was replaced by an empty file. The copies follow the last reading of that file.
TEST_F(ParametriDocumentoTest, Issue100_BackupsAreMadeOnlyWhenTheFileItselfWasLastRead)
{
    const QByteArray buono = bytesDi(righeFattura());
    QStringList righeVecchie = righeFattura();
    righeVecchie[0] = u"Fattura dal backup"_s;
    const QByteArray vecchio = bytesDi(righeVecchie);
    enum class Principale { Vuoto, Mancante, Leggibile };
    struct Caso {
        const char* nome;
        Principale principale;
        bool altroLetto;  // another file read after this one
        bool copie;
    };
    const Caso casi[] = {
        {"empty main file", Principale::Vuoto, false, false},
        {"missing main file", Principale::Mancante, false, false},
        {"readable main file", Principale::Leggibile, false, true},
        {"readable, then another file failed", Principale::Leggibile, true, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QDir dir(m_dir.path());
        // The folder is emptied for each case, so backups from one case cannot satisfy the next.
        for (const QString& f : dir.entryList(QDir::Files))
            ASSERT_TRUE(dir.remove(f));
        const QString file = percorso(u"SysFatA.dat"_s);
        // The Old backup carries its own title, so a read that falls back to it can be told apart.
        writeBytes(percorso(u"SysFatA.Old"_s), vecchio);
        if (k.principale == Principale::Vuoto)
            writeBytes(file, QByteArray());
        else if (k.principale == Principale::Leggibile)
            writeBytes(file, buono);

        ParametriDocumento letti = LeggiParametriDocumento(file, contesto(1));
        // When the main file is empty or missing, the title comes from the Old backup.
        EXPECT_EQ(letti.doc.titolo, k.principale == Principale::Leggibile
                                        ? u"Fattura Accompagnatoria"_s
                                        : u"Fattura dal backup"_s);
        // Reading a second, empty file after the main one leaves the main file's backups in place,
        // since the copies follow the last reading of that same file.
        if (k.altroLetto) {
            writeBytes(percorso(u"SysFatB.dat"_s), QByteArray());
            (void)LeggiParametriDocumento(percorso(u"SysFatB.dat"_s), contesto(1));
        }
        ASSERT_TRUE(SalvaParametriDocumento(file, letti).ok);

        const QStringList scritte = platform::splitCp1252Lines(readBytes(file));
        ASSERT_EQ(scritte.size(), RigheParametriDoc);
        EXPECT_EQ(scritte[0], letti.doc.titolo);
        // The Sv backups carry a suffix after the extension, so they are matched by pattern.
        const QStringList sv = dir.entryList({u"SysFatA.Sv*"_s}, QDir::Files);
        if (k.copie) {
            EXPECT_EQ(readBytes(percorso(u"SysFatA.Old"_s)), buono);
            ASSERT_EQ(sv.size(), 1) << sv.join(u' ').toStdString();
            EXPECT_EQ(readBytes(percorso(sv[0])), buono);
        } else {
            EXPECT_EQ(readBytes(percorso(u"SysFatA.Old"_s)), vecchio) << "the backup is kept";
            EXPECT_TRUE(sv.isEmpty()) << sv.join(u' ').toStdString();
        }
    }
}

// The fixture starts with a name and a caption on datum 1 and a caption with no name on datum 3,
// so that changes made by LoadLayoutNames can be seen.
class NomiLayoutTest : public ParametriDocumentoTest {
protected:
    void SetUp() override
    {
        ParametriDocumentoTest::SetUp();
        ImpostaDefaultParametriDocumento(*m_p, contesto(1));
        m_p->doc.NomiDatiAggDoc[0] = u"Vecchio"_s;
        m_p->DidascalieDatiAgg[0] = u"vecchio valore"_s;
        m_p->DidascalieDatiAgg[2] = u"valore senza nome"_s;
    }

    // Each layout's title is its file's base name, and its data names are filled in order from
    // index 0.
    void scriviLayout(const QString& file, std::initializer_list<QString> nomi)
    {
        auto l = std::make_unique<LayoutPdp>();
        l->TitoloModulo = base::NomeBaseFile(file);
        std::size_t i = 0;
        for (const QString& n : nomi)
            l->NomiDatiAgg[i++] = n;
        writeBytes(file, ScriviLayout(*l));
    }
};

TEST_F(NomiLayoutTest, LayoutNamesBecomeTheTypesWithTheirDefaultsAndTheModuleDatum)
{
    scriviLayout(percorso(u"Con Nomi.Pdp"_s), {u"Pagamento"_s, u"Vettore"_s});
    m_p->doc.DatoAggModulo = 4;
    // With defaults asked, a name gets its default caption ("Pagamento" gets "Condizioni di
    // Pagamento"). DatoAggModulo 4 names datum 4 (index 3) "Modulo di Stampa".
    EXPECT_TRUE(LoadLayoutNames(*m_p, u"Con Nomi"_s, u"Pdp"_s, true));
    EXPECT_EQ(m_p->doc.NomiDatiAggDoc[0], u"Pagamento"_s);
    EXPECT_EQ(m_p->doc.NomiDatiAggDoc[1], u"Vettore"_s);
    EXPECT_EQ(m_p->doc.NomiDatiAggDoc[2], QString());
    EXPECT_EQ(m_p->doc.NomiDatiAggDoc[3], u"Modulo di Stampa"_s);
    EXPECT_EQ(m_p->DidascalieDatiAgg[0], u"Condizioni di Pagamento"_s);
    EXPECT_EQ(m_p->DidascalieDatiAgg[2], QString()) << "a datum without name keeps no value";
    EXPECT_EQ(m_p->doc.DatoAggModulo, 4);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(NomiLayoutTest, TheTypeKeepsItsNamesWhenTheLayoutHasNoneOrItAsksTo)
{
    scriviLayout(percorso(u"Con Nomi.Pdp"_s), {u"Pagamento"_s});
    scriviLayout(percorso(u"Senza Nomi.Pdp"_s), {});
    struct Caso {
        const char16_t* nome;
        bool nomiPropri;
        int datoModulo;
        bool esito;
        const char16_t* nome1;
        const char16_t* valore3;
        int datoModuloDopo;
    };
    const Caso casi[] = {
        {u"", false, 4, false, u"Vecchio", u"valore senza nome", 4},
        {u"  ", false, 4, false, u"Vecchio", u"valore senza nome", 4},
        {u"Con Nomi", true, 4, false, u"Vecchio", u"valore senza nome", 4},
        {u"Senza Nomi", false, 40, true, u"Vecchio", u"", 0},
        {u"Mancante", false, 0, true, u"Vecchio", u"", 0},
        {u"Con Nomi", false, 34, true, u"Pagamento", u"", 0},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(QString::fromUtf16(k.nome).toStdString());
        SetUp();
        m_p->numero[214] = k.nomiPropri ? 1 : 0;
        m_p->doc.DatoAggModulo = k.datoModulo;
        EXPECT_EQ(LoadLayoutNames(*m_p, QString::fromUtf16(k.nome), u"Pdp"_s, false), k.esito);
        EXPECT_EQ(m_p->doc.NomiDatiAggDoc[0], QString::fromUtf16(k.nome1));
        EXPECT_EQ(m_p->DidascalieDatiAgg[0], u"vecchio valore"_s) << "no defaults asked";
        EXPECT_EQ(m_p->DidascalieDatiAgg[2], QString::fromUtf16(k.valore3));
        EXPECT_EQ(m_p->doc.DatoAggModulo, k.datoModuloDopo);
    }
}

TEST_F(NomiLayoutTest, ALayoutMissingHereIsTakenFromTheAlternativeModulesFolder)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"Personali"_s));
    const QString altra = percorso(u"Personali"_s) + u'/';
    scriviLayout(altra + u"Solo Qui.Pdp"_s, {u"Banca"_s});
    scriviLayout(percorso(u"Doppio.Pdp"_s), {u"Agente"_s});
    scriviLayout(altra + u"Doppio.Pdp"_s, {u"Banca"_s});
    struct Caso {
        bool attivo;
        const char16_t* cartella;
        const char16_t* modello;
        const char16_t* nome1;
        const char16_t* titolo;
    };
    // The other folder is used only when it is active and set, and a layout in the parameters
    // folder comes first (Doppio gives Agente). A layout taken from the other folder is copied
    // here, which is why only those cases find a title.
    const Caso casi[] = {
        {false, u"Personali/", u"Solo Qui", u"Vecchio", u""},
        {true, u"", u"Solo Qui", u"Vecchio", u""},
        {true, u"Personali/", u"Solo Qui", u"Banca", u"Solo Qui"},
        {true, u"Personali/", u"Doppio", u"Agente", u"Doppio"},
        {true, u"Personali/", u"Nessuno", u"Vecchio", u""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::to_string(k.attivo) + " " + QString::fromUtf16(k.modello).toStdString());
        SetUp();
        base::cartelle().CartellaParametri = m_dir.path() + u'/';
        const QString cartella = QString::fromUtf16(k.cartella);
        moduliPersonalizzati() = {k.attivo, cartella.isEmpty() ? QString() : percorso(cartella)};
        (void)LoadLayoutNames(*m_p, QString::fromUtf16(k.modello), u"Pdp"_s, false);
        EXPECT_EQ(m_p->doc.NomiDatiAggDoc[0], QString::fromUtf16(k.nome1));
        const QString file = percorso(QString::fromUtf16(k.modello) + u".Pdp"_s);
        EXPECT_EQ(ReadLayoutTitle(file), QString::fromUtf16(k.titolo));
    }
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(NomiLayoutTest, ALayoutOfTheAlternativeModulesFolderKeepsItsName)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"Personali"_s));
    scriviLayout(percorso(u"Personali/Solo Qui.Pdp"_s), {});
    for (const bool attivo : {false, true}) {
        SCOPED_TRACE(attivo);
        moduliPersonalizzati() = {attivo, percorso(u"Personali"_s)};
        m_p->terzoModello = u"Solo Qui"_s;
        (void)CercaModelliDefault(*m_p, 1, false);
        EXPECT_EQ(m_p->terzoModello, attivo ? u"Solo Qui"_s : QString());
    }
}

}  // namespace

TEST_F(ParametriDocumentoTest, TheTypesPriceListSettingDecidesWhetherAPostedDocumentUpdatesIt)
{
    // Automatic answers keep any question from waiting for a user.
    base::statoMessaggi().RispostaAutomaticaOk = true;
    base::StatoDate& d = base::statoDate();
    d.GiornoLavoro = 2;
    d.MeseLavoro = 5;
    d.AnnoLavoro = 2024;
    docstore::StatoDocumenti& s = docstore::stato();
    s.TipoDocCorrente = 1;
    docstore::ARTC riga;
    riga.REC.CodArt = u"vite"_s;
    riga.REC.PRZ = 2.5;
    riga.REC.QTA1 = 4;
    // One row, item "vite" at 2.5 with quantity 4; the lists store its code upper-cased as "VITE".
    s.Righe = {riga};
    const auto codici = [](std::int32_t cliente) {
        std::vector<QString> out;
        for (const docstore::RigaListino& r : docstore::CaricaListino(1, cliente, false))
            out.push_back(r.CodArt);
        return out;
    };
    struct Caso {
        const char* nome;
        const char* riga153;
        std::int32_t cliente;
        bool conListino;
        std::vector<QString> attesi;
    };
    // Each case uses its own customer, so lists written in one case do not show up in another.
    const std::vector<Caso> casi = {
        {"setting off: no list is made", "", 4, false, {}},
        {"setting off: an existing list is left", "", 5, true, {u"ALTRO"_s}},
        {"setting 1 needs a list", "1", 6, false, {}},
        {"setting 1 updates an existing list", "1", 7, true, {u"ALTRO"_s, u"VITE"_s}},
        {"setting 2 makes the list", "2", 8, false, {u"VITE"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.conListino) {
            docstore::RigaListino r;
            r.CodArt = u"ALTRO"_s;
            r.PRZ = 1;
            ASSERT_TRUE(docstore::SalvaListino(1, c.cliente, {r}).ok);
        }
        QStringList righe = righeFattura();
        righe[153 - 1] = QString::fromUtf8(c.riga153);
        writeBytes(docstore::NomeFileSysDoc(1, 0), bytesDi(righe));
        // This reads the file of type 1 just written into s.ParametriDoc, which the update below
        // uses.
        CaricaParametriTipoDocumento();
        ASSERT_EQ(s.ParametriDoc.TipoListinoPersonale, QString::fromUtf8(c.riga153).toInt());
        ASSERT_TRUE(docstore::AggiornaListinoPersonale(1, c.cliente, 10, 3, 2024).ok);
        EXPECT_EQ(codici(c.cliente), c.attesi);
    }
    // The setting is written back on its line.
    ParametriDocumento& p = *m_p;
    ImpostaDefaultParametriDocumento(p, contesto(1));
    p.doc.TipoListinoPersonale = 2;
    EXPECT_EQ(platform::splitCp1252Lines(BytesParametri(p)).value(153 - 1), u"2"_s);
}

// Issue 78: a new installation has only Cassa and Banca, and the posting rows name accounts 04,
// 05 and 06; with the cash-book box ticked by default every "-> PDF" of an invoice asked "Conti
// Prima Nota non definiti. Continuo". The invoices' parameters a new installation starts from
// are the defaults but for that box, which the user ticks once the rows name real accounts.
// VVO_RIGENERA_PARAMETRI=1 rewrites the shipped file.
TEST_F(ParametriDocumentoTest, Issue78_TheShippedInvoiceParametersAreTheDefaultsButTheCashBookBox)
{
    const QString spedito = testsupport::sourceRoot() + u"/data/SysFatA.dat"_s;
    ParametriDocumento& p = *m_p;
    ImpostaDefaultParametriDocumento(p, contesto(1));
    ASSERT_NE(p.numero[141], 0);
    p.numero[141] = 0;
    const QByteArray atteso = BytesParametri(p);
    // With the variable set, the shipped file is regenerated from the defaults before the
    // comparison, so the comparison then passes.
    if (qEnvironmentVariableIntValue("VVO_RIGENERA_PARAMETRI") == 1)
        writeBytes(spedito, atteso);
    ASSERT_TRUE(QFile::exists(spedito));
    EXPECT_TRUE(readBytes(spedito) == atteso);

    // Read as the first opening reads it: the layouts found fill the modules, the file is
    // written back, and the box stays off while posting after sending stays on.
    ASSERT_TRUE(QFile::copy(spedito, percorso(u"SysFatA.dat"_s)));
    const ParametriDocumento letto =
        LeggiParametriDocumento(percorso(u"SysFatA.dat"_s), contesto(1));
    EXPECT_EQ(letto.numero[141], 0);
    EXPECT_NE(letto.numero[135], 0);
    EXPECT_NE(letto.numero[136], 0);
    EXPECT_NE(letto.numero[140], 0);
    EXPECT_NE(letto.numero[481], 0);
    EXPECT_NE(letto.numero[482], 0);
    EXPECT_EQ(letto.modelloDefault, u"Fattura Def"_s);
    // No message: the shipped file is complete and the layouts it needs resolve without a report.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
}
