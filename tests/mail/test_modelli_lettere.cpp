/*
 * Tests the letter-model helpers on top of the LettereTest fixture. Binder numbers map to file
 * extensions, ElencoModelli lists matching files in the archive folder as titled models, and
 * CancellaModello deletes them. Preparing a record fills the bar-separated key lists in
 * statoLettere. The last test checks which archive elements a letter run visits, starting from the
 * current element.
 */
#include "mail/chiavi_lettere.h"
#include "mail/lettere_fixture.h"
#include "mail/modelli_lettere.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ModelliLettere : public letteretest::LettereTest {
protected:
    // Any content works here, since only the file name matters to the listing.
    void crea(const QString& nome) { writeBytes(archivi(nome), "{\\rtf1 x}"); }
    // Returns just the titles that ElencoModelli gives for one extension and optional search text,
    // so tests can compare whole lists.
    QStringList titoli(const QString& estensione, const QString& cerca = {})
    {
        QStringList t;
        for (const mail::ModelloLettera& m :
             mail::ElencoModelli(base::cartelle().CartellaArchivi, estensione, cerca))
            t.append(m.titolo);
        return t;
    }
};

TEST_F(ModelliLettere, BinderAndArchiveGiveTheExtension)
{
    // Index b is the binder number; false gives the client extensions and true the article ones,
    // so binder 2 gives m2c and m2a.
    const QStringList clienti{u"mlc"_s, u"m1c"_s, u"m2c"_s, u"m3c"_s};
    const QStringList articoli{u"mla"_s, u"m1a"_s, u"m2a"_s, u"m3a"_s};
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(mail::EstensioneRaccoglitore(b, false), clienti[b]);
        EXPECT_EQ(mail::EstensioneRaccoglitore(b, true), articoli[b]);
        EXPECT_TRUE(mail::EstensioneModello(clienti[b]));
    }
    EXPECT_EQ(mail::LetteraRaccoglitore(2), u"C"_s);
}

TEST_F(ModelliLettere, ListsTheBinderModelsByTheirRealNames)
{
    // Matching is on the extension only and ignores case, so SOLLECITO.M2C counts while
    // nota.m2c.bak and Promo.m2a do not. Titles are the base names in title case.
    for (const QString& n : {u"offerta estate.m2c"_s, u"SOLLECITO.M2C"_s, u"Auguri.mlc"_s,
                             u"Promo.m2a"_s, u"nota.m2c.bak"_s})
        crea(n);
    const std::vector<mail::ModelloLettera> m =
        mail::ElencoModelli(base::cartelle().CartellaArchivi, u"m2c"_s, {});
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].titolo, u"Offerta Estate"_s);
    EXPECT_EQ(QFileInfo(m[0].percorso).fileName(), u"offerta estate.m2c"_s);
    EXPECT_EQ(m[1].titolo, u"Sollecito"_s);
    EXPECT_EQ(QFileInfo(m[1].percorso).fileName(), u"SOLLECITO.M2C"_s);
    EXPECT_TRUE(QFileInfo::exists(m[1].percorso));
    EXPECT_EQ(titoli(u"m2a"_s), QStringList{u"Promo"_s});
    // The search text is trimmed and compared without regard to case.
    EXPECT_EQ(titoli(u"m2c"_s, u"  offer "_s), QStringList{u"Offerta Estate"_s});
    EXPECT_EQ(titoli(u"m2c"_s, u"OFFER"_s), QStringList{u"Offerta Estate"_s});
    EXPECT_TRUE(titoli(u"m3c"_s).isEmpty());
}

TEST_F(ModelliLettere, DeletingAModelRemovesItsFile)
{
    crea(u"Vecchio.MLC"_s);
    const auto m = mail::ElencoModelli(base::cartelle().CartellaArchivi, u"mlc"_s, {});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(mail::DomandaCancellaModello(m[0].titolo),
              u"Confermi cancellazione del modello: Vecchio"_s);
    EXPECT_TRUE(mail::CancellaModello(m[0].percorso).ok);
    EXPECT_TRUE(titoli(u"mlc"_s).isEmpty());
    // The file is already gone, so a second delete reports failure.
    EXPECT_FALSE(mail::CancellaModello(m[0].percorso).ok);
}

TEST_F(ModelliLettere, KeyListsOfARecord)
{
    prepara(1, u"01/03/2024"_s, 7);
    const mail::StatoLettere& s = mail::statoLettere();
    // Each list opens and closes with a bar. The search names put underscores where the letter
    // labels have spaces.
    EXPECT_EQ(s.NomiCampiLettera, u"|Codice|Nome|Ragione Sociale|Citta|Email|"_s);
    EXPECT_EQ(s.ValoriCampiLettera, u"|000002|Verdi|Verdi & C. Sas|Roma|verdi@example.com|"_s);
    EXPECT_EQ(s.NomiCampiRicerca, u"|Codice|Nome|Ragione_Sociale|Citta|Email|"_s);
    EXPECT_EQ(s.NomiDatiVari, u"|Data|Firma 1|Firma 2|Firma 3|"_s);
    EXPECT_EQ(s.ValoriDatiVari, u"|01/03/2024|Il titolare|Mario Bianchi||"_s);
    EXPECT_EQ(s.EmailDestinatario, u"verdi@example.com"_s);
    EXPECT_EQ(s.ProgressivoLettere, 7);
}

TEST_F(ModelliLettere, ABarInAValueBecomesABlank)
{
    // A bar inside a value would split it into two fields, so it is written as a blank and the
    // field count stays the same.
    aggiungi({"000009", "A|B", "", "", ""});
    prepara(3);
    EXPECT_EQ(mail::statoLettere().ValoriCampiLettera, u"|000009|A B||||"_s);
}

TEST_F(ModelliLettere, LettersGoToSelectedElementsFromTheCurrentOne)
{
    archive::ELEM* primo = m_arc->PE;
    archive::ELEM* secondo = primo->Psucc;
    archive::ELEM* terzo = secondo->Psucc;
    primo->ValidoSel = true;
    terzo->ValidoSel = true;
    m_arc->PElemtr = primo;
    // With false the walk starts at PElemtr and keeps only elements with ValidoSel, so moving the
    // start to secondo drops primo. With true only the current element is returned, whether
    // selected or not.
    EXPECT_EQ(mail::ElementiDaScrivere(m_arc.get(), false),
              (std::vector<archive::ELEM*>{primo, terzo}));
    m_arc->PElemtr = secondo;
    EXPECT_EQ(mail::ElementiDaScrivere(m_arc.get(), false), std::vector<archive::ELEM*>{terzo});
    EXPECT_EQ(mail::ElementiDaScrivere(m_arc.get(), true), std::vector<archive::ELEM*>{secondo});
    EXPECT_TRUE(mail::ElementiDaScrivere(nullptr, true).empty());
    EXPECT_EQ(mail::TestoAnteprimaDi(1234, u"Clienti"_s), u"1.234 Clienti"_s);
}

}  // namespace
