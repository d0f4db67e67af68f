/*
 * Tests the document-template helpers against a temporary folder. NomiFileModelli turns the
 * folder's .pdp files into template names, and ElencaModelli filters those names by kind and by
 * the feature codes the names carry. HaAttributo, IndiceAttributo and NomeModelloMostrato map
 * feature codes and shown names. CancellaModello deletes a template's file after a confirmation
 * that goes through the installed presenter. Each test gets a fresh folder and reset global state,
 * and the RecordingPresenter supplies scripted answers and records the questions asked.
 */
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "shell/modelli_documento.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace shell;

namespace {

class ModelliDocumento : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Global state is reset both before and after each test, so settings changed by one test
        // cannot reach the next.
        platform::resetAllState();
    }
    void TearDown() override { platform::resetAllState(); }

    void crea(const QStringList& nomi)
    {
        for (const QString& nome : nomi) {
            QFile f(m_dir.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The bytes only make the file exist with some content; these tests look at the file
            // names alone.
            f.write("PDP");
        }
    }
    // The folder is passed with a trailing separator, the form the template functions receive it
    // in.
    QString cartella() const { return m_dir.path() + u"/"_s; }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    // Declared after m_presenter, so the guard is built after the presenter it installs and
    // destroyed before it.
    base::ScopedPresenter m_guard{&m_presenter};
};

TEST_F(ModelliDocumento, NamesDeclareTheirFeaturesAndTheFilterPicksByThem)
{
    crea({u"FATTURA-IM.PDP"_s, u"fattura-sc-lg.pdp"_s, u"Preventivo1.pdp"_s, u"note.txt"_s});
    // The .txt file is skipped and the extension is accepted in either case; names come back
    // without it, first letter upper and the rest lower, so FATTURA-IM.PDP gives Fattura-im.
    const QStringList nomi = NomiFileModelli(cartella());
    EXPECT_EQ(nomi, QStringList({u"Fattura-im"_s, u"Fattura-sc-lg"_s, u"Preventivo1"_s}));

    // With the third argument true the feature names of the listed templates come back too, here
    // in alphabetical order rather than by code index (1 for the immediate invoice, 8 for Sconti,
    // 18 for Logo).
    const ElencoModelli fatture = ElencaModelli(nomi, TipoModello::Fatture, true, {}, false);
    EXPECT_EQ(fatture.nomi, QStringList({u"Fattura-im"_s, u"Fattura-sc-lg"_s}));
    EXPECT_EQ(fatture.attributi,
              QStringList({u"Fattura Immediata"_s, u"Logo Azienda"_s, u"Sconti"_s}));

    const int sconti = IndiceAttributo(u"Sconti"_s);
    EXPECT_EQ(sconti, 8);
    struct Caso {
        const char* nome;
        std::vector<int> spuntati;
        bool non;
        QStringList attesi;
    };
    // Ticked codes must all be present (Sconti with code 1 matches no name), non inverts the test
    // to names lacking the code, and nothing ticked keeps every template of the kind; the feature
    // list stays empty because the third argument is false.
    const std::vector<Caso> casi{
        {"nothing ticked", {}, false, {u"Fattura-im"_s, u"Fattura-sc-lg"_s}},
        {"Sconti", {sconti}, false, {u"Fattura-sc-lg"_s}},
        {"not Sconti", {sconti}, true, {u"Fattura-im"_s}},
        {"Sconti and Logo", {sconti, 18}, false, {u"Fattura-sc-lg"_s}},
        {"Sconti and immediate", {sconti, 1}, false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const ElencoModelli e = ElencaModelli(nomi, TipoModello::Fatture, false, c.spuntati, c.non);
        EXPECT_EQ(e.nomi, c.attesi);
        EXPECT_TRUE(e.attributi.isEmpty());
    }
}

TEST_F(ModelliDocumento, KindsGoByTheFirstLetter)
{
    // Kind is chosen by the first letter, so Modello and -im- both fall to Altri, while Tutti
    // returns the input unchanged and in order.
    const QStringList nomi{u"Ddt"_s,    u"Fattura"_s,     u"Modello"_s,
                           u"Ordine"_s, u"Preventivo1"_s, u"-im-"_s};
    struct Caso {
        TipoModello tipo;
        QStringList attesi;
    };
    const std::vector<Caso> casi{
        {TipoModello::Preventivi, {u"Preventivo1"_s}},   {TipoModello::DdT, {u"Ddt"_s}},
        {TipoModello::Fatture, {u"Fattura"_s}},          {TipoModello::Ordini, {u"Ordine"_s}},
        {TipoModello::Altri, {u"Modello"_s, u"-im-"_s}}, {TipoModello::Tutti, nomi},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.tipo));
        EXPECT_EQ(ElencaModelli(nomi, c.tipo, true, {}, false).nomi, c.attesi);
    }
    // Numbers 4 to 7 pick Preventivi, Fatture, DdT and Ordini, any other number gives Altri, and
    // true as the second argument gives Altri even for 1.
    EXPECT_EQ(TipoModelloIniziale(5, false), TipoModello::Fatture);
    EXPECT_EQ(TipoModelloIniziale(6, false), TipoModello::DdT);
    EXPECT_EQ(TipoModelloIniziale(7, false), TipoModello::Ordini);
    EXPECT_EQ(TipoModelloIniziale(4, false), TipoModello::Preventivi);
    EXPECT_EQ(TipoModelloIniziale(30, false), TipoModello::Altri);
    EXPECT_EQ(TipoModelloIniziale(1, true), TipoModello::Altri);
}

TEST_F(ModelliDocumento, FeatureCodesAndShownNames)
{
    // A code counts only when nothing follows it or a separator does, so -imx does not carry code
    // 1; index 0 never matches.
    EXPECT_TRUE(HaAttributo(u"Fattura-im"_s, 1)) << "a code at the very end counts";
    EXPECT_FALSE(HaAttributo(u"Fattura-imx"_s, 1));
    EXPECT_FALSE(HaAttributo(u"Fattura-im"_s, 0));
    // An unknown feature name gets the same index as the last one, 26.
    EXPECT_EQ(IndiceAttributo(u"Misure / Colonne Aggiuntive"_s), 26);
    EXPECT_EQ(IndiceAttributo(u"nessuna"_s), 26);
    EXPECT_EQ(IndiceAttributo(u"Fattura Immediata"_s), 1);
    // The name is cut at a run of blanks only when the part before it ends in a feature code; a
    // single blank, or no code, keeps the whole name.
    EXPECT_EQ(NomeModelloMostrato(u"Fattura-im   con logo"_s), u"Fattura-im"_s);
    EXPECT_EQ(NomeModelloMostrato(u"Fattura   con logo"_s), u"Fattura   con logo"_s);
    EXPECT_EQ(NomeModelloMostrato(u"Fattura-im con logo"_s), u"Fattura-im con logo"_s);
}

TEST_F(ModelliDocumento, DeletingAModelAsksFirstAndFindsTheFileInAnyCase)
{
    crea({u"FATTURA-IM.PDP"_s});
    // Answering No returns false after exactly one question quoting the shown name, and the file
    // stays.
    m_presenter.answers = {base::RispostaNo};
    EXPECT_FALSE(CancellaModello(cartella(), u"Fattura-im"_s));
    ASSERT_EQ(m_presenter.texts().size(), 1);
    EXPECT_EQ(m_presenter.texts().first(), u"Confermi cancellazione modello \"Fattura-im\""_s);
    EXPECT_TRUE(QFile::exists(m_dir.filePath(u"FATTURA-IM.PDP"_s)));

    m_presenter.answers = {base::RispostaSi};
    // The name is matched to the upper-case file regardless of case, and Yes removes it.
    EXPECT_TRUE(CancellaModello(cartella(), u"Fattura-im"_s));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"FATTURA-IM.PDP"_s)));

    m_presenter.clear();
    // With the file gone the call returns false without asking anything.
    EXPECT_FALSE(CancellaModello(cartella(), u"Fattura-im"_s)) << "a model no longer there";
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

}  // namespace
