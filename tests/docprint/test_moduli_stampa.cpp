/*
 * Checks how a print module file is chosen and how posting settings are parsed.
 * NomeModuloDocumento starts from six module names and a selected module. Unless Disabilita is
 * ticked, a deferred or withholding rule can move the document to another module, but only to one
 * that names a layout. A header answer can name the file, and a PDF variant adds "_Pdf".
 * NomeModuloAnteprima uses that variant only when its file exists. The three posting rows go from
 * text to records and back, and ControllaContiPN asks the presenter before a job.
 */
#include "base/presenter.h"
#include "docprint/moduli_stampa.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

class ModuliStampaTest : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }

    // Index 0..5 holds modules 1..6. Module 5 is blank, and the expected results show a ".Pdp"
    // extension added or normalised and a blank name resolved to "Vuoto.Pdp".
    static SceltaModulo scelta()
    {
        SceltaModulo s;
        s.tipo = 1;
        s.nomi = {u"Differita.Pdp"_s, u"Immediata"_s, u"Base"_s,
                  u"Quarto"_s,        u""_s,          u"Ritenuta.pdp"_s};
        return s;
    }
};

}  // namespace

TEST_F(ModuliStampaTest, ModuleFileFollowsTheAutomaticRules)
{
    struct Caso {
        const char* nome;
        int selezionato;
        bool differite;
        bool ritenuta;
        std::uint8_t tipoDocForn2;
        float percRitAcc;
        int modulo;
        bool disabilita;
        const char* atteso;
    };
    // tipoDocForn2 2 and 10 count as deferred and 3 as immediate. A modulo of 0 leaves the choice
    // to the rules, while a nonzero value names the module directly; 9 is clamped to 6.
    const std::vector<Caso> casi = {
        {"deferred invoice on module 2 takes module 1", 2, true, false, 2, 0, 0, false,
         "Differita.Pdp"},
        {"deferred purchase kind 10 too", 1, true, false, 10, 0, 0, false, "Differita.Pdp"},
        {"immediate invoice on module 1 takes module 2", 1, true, false, 3, 0, 0, false,
         "Immediata.Pdp"},
        {"withholding invoice takes module 6", 3, false, true, 3, 20, 0, false, "Ritenuta.Pdp"},
        {"an immediate invoice stays on module 2 with withholding", 2, true, true, 3, 20, 0, false,
         "Immediata.Pdp"},
        {"a deferred invoice with withholding goes to module 6", 2, true, true, 2, 20, 0, false,
         "Ritenuta.Pdp"},
        {"no withholding percentage keeps the selection", 3, false, true, 3, 0, 0, false,
         "Base.Pdp"},
        {"module 3 is outside the deferred rule", 3, true, false, 2, 0, 0, false, "Base.Pdp"},
        {"Disabilita skips every rule", 2, true, true, 2, 20, 0, true, "Immediata.Pdp"},
        {"an explicit module is taken as it is", 1, true, true, 3, 20, 4, false, "Quarto.Pdp"},
        {"an empty module name resolves to Vuoto", 5, false, false, 3, 0, 0, false, "Vuoto.Pdp"},
        {"a number past 5 is module 6", 1, false, false, 3, 0, 9, false, "Ritenuta.Pdp"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SceltaModulo s = scelta();
        s.moduloSelezionato = c.selezionato;
        s.regolaDifferite = c.differite;
        s.regolaRitenuta = c.ritenuta;
        // Disabilita is made visible so that its tick alone decides whether the rules are skipped.
        s.disabilitaVisibile = true;
        s.disabilitaSpuntato = c.disabilita;
        docstore::Rec_TestFatt2v t;
        t.TipoDocForn2 = c.tipoDocForn2;
        t.PercRitAcc = c.percRitAcc;
        // The fourth argument asks for the PDF variant and the fifth for the ".Pdp" extension, as
        // the header-datum test shows.
        EXPECT_EQ(NomeModuloDocumento(s, t, c.modulo, false, true), QString::fromUtf8(c.atteso));
    }
}

// Issue 78: a new installation leaves module 6 empty while the withholding rule is on, and a
// withholding invoice resolved to "Vuoto": no layout at all. A rule moves a document only to a
// module that names a layout; otherwise the selected module prints it.
TEST_F(ModuliStampaTest, Issue78_ARuleLeadingToAnEmptyModuleKeepsTheSelectedOne)
{
    struct Caso {
        const char* nome;
        int vuoto;  ///< the module whose name is blank ("-" when negative)
        int selezionato;
        bool differite;
        std::uint8_t tipoDocForn2;
        float percRitAcc;
        const char* atteso;
    };
    const std::vector<Caso> casi = {
        {"withholding with module 6 empty", 6, 1, false, 3, 20, "Differita.Pdp"},
        {"withholding with module 6 a dash", -6, 3, false, 3, 20, "Base.Pdp"},
        {"a deferred invoice with module 1 empty stays on 2", 1, 2, true, 2, 0, "Immediata.Pdp"},
        {"an immediate invoice with module 2 empty stays on 1", 2, 1, true, 3, 0, "Differita.Pdp"},
        {"an immediate invoice with module 2 empty takes no withholding module", 2, 1, true, 3, 20,
         "Differita.Pdp"},
        {"a deferred invoice with module 6 empty stays on module 1", 6, 2, true, 2, 20,
         "Differita.Pdp"},
        {"an empty selected module goes to a named module 6", 5, 5, false, 3, 20, "Ritenuta.Pdp"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SceltaModulo s = scelta();
        // A vuoto of 6 blanks index 5, module 6. A vuoto of -6 writes " - " there instead, which
        // is treated as empty too.
        s.nomi[std::size_t(std::abs(c.vuoto) - 1)] = c.vuoto < 0 ? u" - "_s : QString();
        s.moduloSelezionato = c.selezionato;
        s.regolaDifferite = c.differite;
        // The withholding rule stays on in every case, so only the emptiness of the target module
        // keeps the selection.
        s.regolaRitenuta = true;
        docstore::Rec_TestFatt2v t;
        t.TipoDocForn2 = c.tipoDocForn2;
        t.PercRitAcc = c.percRitAcc;
        EXPECT_EQ(NomeModuloDocumento(s, t, 0, false, true), QString::fromUtf8(c.atteso));
    }
    // The selected module itself empty, no rule moving it: the empty module as asked.
    SceltaModulo s = scelta();
    s.moduloSelezionato = 5;
    docstore::Rec_TestFatt2v t;
    // A default header has no withholding, so no rule applies and the blank module 5 still
    // resolves to "Vuoto.Pdp".
    EXPECT_EQ(NomeModuloDocumento(s, t, 0, false, true), u"Vuoto.Pdp"_s);
}

TEST_F(ModuliStampaTest, HeaderDatumNamesTheModuleAndPdfVersionAddsItsSuffix)
{
    SceltaModulo s = scelta();
    s.moduloSelezionato = 3;
    // Datum 7 is read from RISPOSTE3[6].
    s.datoAggModulo = 7;
    docstore::Rec_TestFatt2v t;
    // The answer empty: the selected module applies.
    EXPECT_EQ(NomeModuloDocumento(s, t, 0, false, true), u"Base.Pdp"_s);
    // A name from the header is a bare name, never a path outside the parameters folder.
    t.RISPOSTE3[6] = u"..\\..\\Speciale.pdp"_s;
    // The path is cut to its last component and ".pdp" becomes ".Pdp".
    EXPECT_EQ(NomeModuloDocumento(s, t, 0, false, true), u"Speciale.Pdp"_s);
    EXPECT_EQ(NomeModuloDocumento(s, t, 0, true, true), u"Speciale_Pdf.Pdp"_s);
    EXPECT_EQ(NomeModuloDocumento(s, t, 0, true, false), u"Speciale_Pdf"_s);
    // A header datum alone makes the choice automatic. Without it, the deferred rule counts only
    // when module 1 or 2 is selected, and a visible, ticked Disabilita turns everything off.
    EXPECT_TRUE(ModuloAutomatico(s));
    s.datoAggModulo = 0;
    EXPECT_FALSE(ModuloAutomatico(s));
    s.regolaDifferite = true;
    EXPECT_FALSE(ModuloAutomatico(s));  // module 3 selected
    s.moduloSelezionato = 2;
    EXPECT_TRUE(ModuloAutomatico(s));
    s.disabilitaVisibile = s.disabilitaSpuntato = true;
    EXPECT_FALSE(ModuloAutomatico(s));
}

TEST_F(ModuliStampaTest, PreviewTriesThePdfVersionOnlyWhenItsFileExists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SceltaModulo s = scelta();
    s.moduloSelezionato = 3;
    const docstore::Rec_TestFatt2v t;
    // No Base_Pdf.Pdp in the folder yet, so the preview keeps the plain module.
    EXPECT_EQ(NomeModuloAnteprima(s, t, 0, true, dir.path()), u"Base.Pdp"_s);
    testsupport::writeBytes(dir.filePath(u"Base_Pdf.Pdp"_s), "x");
    EXPECT_EQ(NomeModuloAnteprima(s, t, 0, true, dir.path()), u"Base_Pdf.Pdp"_s);
    // Without the PDF flag, the existing variant file is ignored.
    EXPECT_EQ(NomeModuloAnteprima(s, t, 0, false, dir.path()), u"Base.Pdp"_s);
}

TEST_F(ModuliStampaTest, PostingTextReadsAndWritesThreeRows)
{
    struct Caso {
        const char* testo;
        const char* atteso;
    };
    // A text whose fields are all blank takes the defaults S|04|EIF01, S|05|EIF01 and S|06|EIF01.
    // Once any field is set, blank fields stay blank. Codes are upper-cased, for example eif02
    // becomes EIF02.
    const std::vector<Caso> casi = {
        {"", "S|04|EIF01|S|05|EIF01|S|06|EIF01|"},
        {"|||||||||||", "S|04|EIF01|S|05|EIF01|S|06|EIF01|"},
        {"S|||S|||S|||", "S|||S|||S|||"},
        {"N|02|eif02|S|03|EIF03|N|||", "N|02|EIF02|S|03|EIF03|N|||"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(TestoRegistrazioniPN(ImpostaRegistrazioniPN(QString::fromUtf8(c.testo))),
                  QString::fromUtf8(c.atteso));
    }
    RegistrazioniPN r = ImpostaRegistrazioniPN(u"S|04|EIF01|N|05|EIF01|S|06|UIF09|"_s);
    EXPECT_TRUE(r[0].attiva);
    EXPECT_FALSE(r[1].attiva);
    EXPECT_EQ(r[2].conto, u"06"_s);
    EXPECT_EQ(r[2].codice, u"UIF09"_s);
    // Values never break the field list.
    r[0].codice = u"E|X\tY"_s;
    // Field separators inside a value are neutralised: "E|X\tY" is written as "E XY", with the bar
    // turned into a space and the tab dropped.
    EXPECT_EQ(TestoRegistrazioniPN(r), u"S|04|E XY|N|05|EIF01|S|06|UIF09|"_s);

    // A header's own text wins; an empty one falls back on the shared setting.
    EXPECT_EQ(LeggiRegistrazioniPN(u"N|07|EIF07|N|||N|||"_s, u"S|01|E0001|S|||S|||"_s)[0].conto,
              u"07"_s);
    // "|||" counts as an empty header text, so the shared setting's first row, account 01,
    // applies. With both texts empty, the defaults give account 05 on row 2.
    EXPECT_EQ(LeggiRegistrazioniPN(u"|||"_s, u"S|01|E0001|S|||S|||"_s)[0].conto, u"01"_s);
    EXPECT_EQ(LeggiRegistrazioniPN(u""_s, u""_s)[1].conto, u"05"_s);
}

TEST_F(ModuliStampaTest, PostingRowsAreCheckedBeforeAJob)
{
    base::RecordingPresenter rec;
    base::ScopedPresenter guard(&rec);
    const RegistrazioniPN buone = ImpostaRegistrazioniPN(u"S|04|EIF01|N|||N|||"_s);
    const RegistrazioniPN nessuna = ImpostaRegistrazioniPN(u"N|04|EIF01|N|||N|||"_s);
    const RegistrazioniPN senzaCodice = ImpostaRegistrazioniPN(u"S|04|EIF01|S|05||N|||"_s);

    // With the check off, the call passes without asking anything. An active row with account and
    // code passes silently too.
    EXPECT_TRUE(ControllaContiPN(false, nessuna));
    EXPECT_TRUE(ControllaContiPN(true, buone));
    EXPECT_TRUE(rec.texts().isEmpty());

    // The answers are used in order. Answer 2 to the warning about no active row makes the check
    // fail, and answer 1 to the warning about an active row without a code lets the job go on.
    rec.answers = {2, 1};
    EXPECT_FALSE(ControllaContiPN(true, nessuna));
    EXPECT_TRUE(ControllaContiPN(true, senzaCodice));
    EXPECT_EQ(rec.texts(), QStringList({u"Conti Prima Nota non definiti. Continuo"_s,
                                        u"Conti Prima Nota non definiti. Continuo"_s}));
}
