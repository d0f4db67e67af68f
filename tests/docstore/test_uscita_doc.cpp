/*
 * Exercises the document output helpers: names for attachments and PDFs, the marks that hide rows
 * from output, copies into a historic folder and small values used by the exports. Pure helpers
 * take their inputs directly, while NomeFilePdfDocCorrente and ArchiviaDocInStorico read the
 * shared current document and system settings, and refuse to work after a failed totals
 * calculation until a successful one clears the mark. Global state is reset around each test.
 */
#include "base/presenter.h"
#include "base/ultima.h"
#include "docstore/stato_documenti.h"
#include "docstore/totali_doc.h"
#include "docstore/uscita_doc.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

class UscitaDoc : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

TEST_F(UscitaDoc, AttachmentNamesOfADocument)
{
    // The year shows as its last two digits in the name; with number 7, attachment 1 takes no
    // suffix, attachment 3 adds _3 and TuttiGliAllegati gives a *.* wildcard covering all of them.
    const ArchivioDoc a{1, 2024, 0, 1, QString()};
    EXPECT_EQ(NomeFileAllegatoDoc(u"F"_s, a, 7, u"pdf"_s, 1), u"F/FT_24A1-7.pdf"_s);
    EXPECT_EQ(NomeFileAllegatoDoc(u"F"_s, a, 7, u"pdf"_s, 3), u"F/FT_24A1-7_3.pdf"_s);
    EXPECT_EQ(NomeFileAllegatoDoc(u"F"_s, a, 7, u"pdf"_s, TuttiGliAllegati), u"F/FT_24A1-7*.*"_s);
}

TEST_F(UscitaDoc, PdfNameFromThePatternOrTheDefaultForm)
{
    Rec_TestFatt2v t;
    t.DestFattNom1 = u"Rossi Mario"_s;
    t.NomeDoc = u"Fattura"_s;
    t.NumDoc = 12;
    t.NUM_FATT = 12;
    t.DGG = 5;
    t.DMM = 3;
    t.DAA = 2024;
    DatiNomePdf d;
    d.PrefissoPdf = u"Ditta"_s;
    // With the name pattern on, the result is built from the pattern; simplified() squeezes its
    // spacing before the comparison.
    d.ModelloNomePdfOk = true;
    d.ModelloNomePdf = u"158"_s;
    EXPECT_EQ(NomeFilePdfDoc(t, d, 0).simplified(), u"Ditta A Rossi Mario"_s);
    // SpaziInTrattiniOk swaps each blank for an underscore, so splitting on underscores gives back
    // the same four words.
    d.SpaziInTrattiniOk = true;
    const QString trattini = NomeFilePdfDoc(t, d, 0);
    EXPECT_FALSE(trattini.contains(u' '));
    EXPECT_EQ(trattini.split(u'_', Qt::SkipEmptyParts),
              (QStringList{u"Ditta"_s, u"A"_s, u"Rossi"_s, u"Mario"_s}));

    d.SpaziInTrattiniOk = false;
    d.ModelloNomePdfOk = false;
    // Without the pattern the default form is used: prefix, document name, year, then the number
    // with the third argument as -m2, the customer, and day and month padded to two digits.
    const QString nome = NomeFilePdfDoc(t, d, 2);
    EXPECT_TRUE(nome.startsWith(u"Ditta Fattura 2024 A "_s)) << nome.toStdString();
    EXPECT_TRUE(nome.endsWith(u"12-m2 Rossi Mario - 05 03 2024"_s)) << nome.toStdString();
}

TEST_F(UscitaDoc, HidingMarksOfUnitsAndColumnSix)
{
    struct Caso {
        const char16_t* unita;
        bool modo;
        QChar lettera;
        bool nascosta;
    };
    // Across these cases, in mode false the // and -/ marks hide and in mode true the -- marks and
    // ' /-fd' hide; letters after the mark limit hiding to those letters, in either case, and a
    // plain unit such as PZ never hides.
    const std::vector<Caso> casi = {
        {u"//F", false, u'F', true},  {u"//F", false, u'D', false}, {u"//", false, u'D', true},
        {u"//", true, u'F', false},   {u"--", true, u'F', true},    {u"--", false, u'F', false},
        {u" /-fd", true, u'D', true}, {u"-/", false, u'F', true},   {u"PZ", false, u'F', false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.unita).toStdString() + (c.modo ? " vero" : " falso"));
        EXPECT_EQ(MarcaNascosta(QString::fromUtf16(c.unita), c.modo, c.lettera), c.nascosta);
    }

    // Five rows: a plain one, one coded NOTE_INT1, one with a //F unit, and two with text in the
    // sixth extra column, the last with 3 units in 3 packages.
    RigheDoc righe;
    const auto aggiungi = [&](const QString& codice, const QString& um, const QString& col6,
                              double qta = 1, double colli = 0) {
        ARTC a;
        a.REC.CodArt = codice;
        a.REC.UM3 = um;
        a.REC.ColAgg2[5] = col6;
        a.REC.QTA1 = qta;
        a.REC.Ncolli = colli;
        righe.push_back(a);
    };
    aggiungi(u"A"_s, u"PZ"_s, QString());
    aggiungi(u"NOTE_INT1"_s, u"PZ"_s, QString());
    aggiungi(u"B"_s, u"//F"_s, QString());
    aggiungi(u"C"_s, u"PZ"_s, u"XY"_s);
    aggiungi(u"D"_s, u"PZ"_s, u"AB"_s, 3, 3);
    // Each call works on a copy, since TogliRigheNascoste removes rows from the list it is given.
    RigheDoc copia = righe;
    // With these arguments only A and D are left: the note row, the //F row and the row holding XY
    // are dropped.
    EXPECT_TRUE(TogliRigheNascoste(copia, false, false, u"A"_s, u'F', false));
    QStringList restano;
    for (const ARTC& a : copia)
        restano << a.REC.CodArt;
    EXPECT_EQ(restano, (QStringList{u"A"_s, u"D"_s}));

    copia = righe;
    // With the two flags set and no code text, the first four rows are left and only D, the row
    // with packages and AB, is dropped.
    EXPECT_TRUE(TogliRigheNascoste(copia, true, true, QString(), u'F', false));
    restano.clear();
    for (const ARTC& a : copia)
        restano << a.REC.CodArt;
    EXPECT_EQ(restano, (QStringList{u"A"_s, u"NOTE_INT1"_s, u"B"_s, u"C"_s}));
}

TEST_F(UscitaDoc, HistoricCopyIsMarkedAndMayReplaceTheOriginal)
{
    QTemporaryDir dir;
    const QString origine = dir.filePath(u"doc.pdf"_s);
    const auto scrivi = [&] {
        QFile f(origine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 prova");
    };
    scrivi();
    QString copia;
    // Copy mode with 2 as the fourth argument keeps the original and writes a new file in a folder
    // named Archivio Storico, its name starting with the original's base name and a blank.
    ASSERT_TRUE(ArchiviaInStorico(origine, false, u"Archivio Storico"_s, 2, copia).ok);
    const QFileInfo info(copia);
    EXPECT_EQ(info.dir().dirName(), u"Archivio Storico"_s);
    EXPECT_TRUE(info.fileName().startsWith(u"doc "_s)) << copia.toStdString();
    EXPECT_TRUE(info.fileName().endsWith(u".pdf"_s)) << copia.toStdString();
    EXPECT_TRUE(QFileInfo::exists(origine));

    // With true the file is moved rather than copied: the copy keeps the plain name doc.pdf and
    // the same bytes, and the original is gone.
    ASSERT_TRUE(ArchiviaInStorico(origine, true, u"Archivio Storico"_s, 0, copia).ok);
    EXPECT_EQ(QFileInfo(copia).fileName(), u"doc.pdf"_s);
    EXPECT_FALSE(QFileInfo::exists(origine));
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4 prova"));

    // A missing original copies nothing and keeps nothing deleted.
    EXPECT_FALSE(ArchiviaInStorico(origine, true, u"Archivio Storico"_s, 0, copia).ok);
    EXPECT_TRUE(QFileInfo::exists(copia));
}

TEST_F(UscitaDoc, SmallValuesForTheExports)
{
    Rec_TestFatt2v t;
    t.DGG = 5;
    t.DMM = 11;
    t.DAA = 2024;
    // The date comes out in ISO form, with month and day padded to two digits.
    EXPECT_EQ(DataIsoDoc(t), u"2024-11-05"_s);
    t.Listino = 3;
    // Price list 7 has a name of its own, while 6 has none at all.
    EXPECT_EQ(NomeListino(t), u"Listino 3"_s);
    t.Listino = 7;
    EXPECT_EQ(NomeListino(t), u"Listino Acquisto"_s);
    t.Listino = 6;
    EXPECT_EQ(NomeListino(t), QString());
    t.TrasfIncass = 1;
    EXPECT_TRUE(IncassoTrasferito(t, 1));
    EXPECT_TRUE(IncassoTrasferito(t, 5));
    EXPECT_FALSE(IncassoTrasferito(t, 2));
}

TEST_F(UscitaDoc, CompanyNameForExportsFromOneOrTwoLines)
{
    struct Caso {
        const char16_t* riga1;
        const char16_t* riga2;
        bool dueRighe;
        const char16_t* nome;
    };
    // Both lines are trimmed and joined by one blank only when two lines are wanted; a blank
    // second line adds nothing, and two empty lines give an empty name.
    const std::vector<Caso> casi = {
        {u"Rossi Mario ", u" Ferramenta", true, u"Rossi Mario Ferramenta"},
        {u"Rossi Mario", u"Ferramenta", false, u"Rossi Mario"},
        {u" Rossi Mario", u"  ", true, u"Rossi Mario"},
        {u"", u"", true, u""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.nome).toStdString());
        EXPECT_EQ(NomeDittaEsportazione(QString::fromUtf16(c.riga1), QString::fromUtf16(c.riga2),
                                        c.dueRighe),
                  QString::fromUtf16(c.nome));
    }
}

}  // namespace

namespace {

// One unit at 100 with only the VAT code varying, for the tests that need distinct VAT values.
ARTC rigaIva(double iva)
{
    ARTC a;
    a.REC.CodArt = u"ART"_s;
    a.REC.QTA1 = 1;
    a.REC.PRZ = 100;
    a.REC.IVA3 = iva;
    return a;
}

TEST_F(UscitaDoc, Issue91_PdfNamesWithoutBlanksOfTheSystemSettingsReachTheDocumentsPdfName)
{
    Rec_TestFatt2v& t = stato().Testata.REC;
    t.DestFattNom1 = u"Rossi Mario"_s;
    t.NomeDoc = u"Fattura"_s;
    t.NUM_FATT = 7;
    t.DGG = 5;
    t.DMM = 3;
    t.DAA = 2024;
    for (const bool senzaSpazi : {false, true}) {
        SCOPED_TRACE(senzaSpazi);
        // The system setting PdfSenzaSpaziOk alone decides whether the current document's name
        // gets underscores in place of blanks.
        base::ultima().PdfSenzaSpaziOk = senzaSpazi;
        QString nome;
        ASSERT_TRUE(NomeFilePdfDocCorrente(0, nome).ok);
        EXPECT_EQ(nome.contains(u' '), !senzaSpazi) << nome.toStdString();
        EXPECT_EQ(nome.contains(u"Rossi_Mario"_s), senzaSpazi) << nome.toStdString();
    }
}

TEST_F(UscitaDoc, DocumentWhoseTotalsFailedIsRefusedByEveryOutputUntilRecomputed)
{
    base::RecordingPresenter presenter;
    const base::ScopedPresenter guard(&presenter);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"FT_24A1-7.pdf"_s);
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 prova");
    }
    stato().Testata.REC.NomeDoc = u"Fattura"_s;
    stato().Testata.REC.NUM_FATT = 7;
    // Five distinct VAT values make the totals fail, which marks the current document as refused
    // for output.
    for (const double iva : {22.0, 10.0, 4.0, 5.0, 6.0})
        stato().Righe.push_back(rigaIva(iva));
    ASSERT_FALSE(CalcolaTotaliDoc().ok);
    // Clears the message of the failed totals, so only the output refusals are counted below.
    presenter.clear();

    const QString rifiuto = QString::fromUtf16(MessaggioTotaliErrati);
    EXPECT_FALSE(UscitaDocConsentita());
    QString nome = u"vecchio"_s;
    // The name is emptied although it held text, and the message returned is
    // MessaggioTotaliErrati.
    const platform::Result n = NomeFilePdfDocCorrente(0, nome);
    EXPECT_FALSE(n.ok);
    EXPECT_EQ(n.message, rifiuto);
    EXPECT_TRUE(nome.isEmpty());
    QString copia;
    // Archiving is refused too: the PDF stays where it is and no historic folder is created in the
    // directory.
    const platform::Result a = ArchiviaDocInStorico(pdf, true, 0, copia);
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(copia.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    // The refusal is told through the presenter; the same error at once is not repeated.
    ASSERT_EQ(presenter.texts().size(), 1);
    EXPECT_TRUE(presenter.texts().front().endsWith(rifiuto))
        << presenter.texts().front().toStdString();

    // Four VAT values again: the totals are sound and the outputs go.
    stato().Righe.pop_back();
    // Back at four values the calculation clears the refusal; the name is built, the move succeeds
    // and nothing reaches the presenter.
    ASSERT_TRUE(CalcolaTotaliDoc().ok);
    presenter.clear();
    EXPECT_TRUE(UscitaDocConsentita());
    ASSERT_TRUE(NomeFilePdfDocCorrente(0, nome).ok);
    EXPECT_TRUE(nome.contains(u"Fattura"_s)) << nome.toStdString();
    ASSERT_TRUE(ArchiviaDocInStorico(pdf, true, 0, copia).ok);
    EXPECT_TRUE(QFileInfo::exists(copia));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(presenter.texts().isEmpty());
}

}  // namespace
