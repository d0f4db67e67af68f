/*
 * Checks how letter models have their {{code*Name}} keys replaced with record fields, dates,
 * signatures, question answers and counters, using the fixture's prepared archive and recorded
 * messages. compila wraps lines in RigheTesto, runs SostituisciChiavi with a question callback
 * that accepts, and returns the resulting lines. Further tests cover questions asked before
 * substitution, key names for the menu, the progressive number, model file extensions and the
 * limit of 300 keys a line.
 */
#include "mail/chiavi_lettere.h"
#include "mail/domande_lettere.h"
#include "mail/lettere_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ChiaviLettere : public letteretest::LettereTest {
protected:
    // The test fails if substitution reports a refusal; the callback returning true stands for the
    // questions being confirmed.
    QStringList compila(const QStringList& righe)
    {
        mail::RigheTesto doc(righe);
        EXPECT_TRUE(mail::SostituisciChiavi(doc, [] { return true; }));
        return doc.righe();
    }
};

// A named case pairs the model lines with the expected lines.
struct Caso {
    const char* nome;
    QStringList modello;
    QStringList atteso;
};

TEST_F(ChiaviLettere, FillsEveryKindOfKeyOnItsLine)
{
    // The date and number passed here are what keys 403 and 402 print below.
    prepara(0, u"10/02/2024"_s, 10);
    // A key's name, matched ignoring case with underscores for blanks, picks the field and wins
    // over the code, while an empty name falls back to the code. Unknown or non-numeric codes,
    // empty list entries and 501 become empty. A closing mark before the opening one leaves the
    // lines unchanged. A key split over two lines is joined, and its value stays on the first
    // line.
    const std::vector<Caso> casi = {
        {"field by name", {u"Gentile {{203*Ragione_Sociale}},"_s}, {u"Gentile Rossi Srl,"_s}},
        {"name wins over code", {u"{{202*Ragione_Sociale}}"_s}, {u"Rossi Srl"_s}},
        {"name any case", {u"{{201*ragione_sociale}}"_s}, {u"Rossi Srl"_s}},
        {"code without name", {u"a {{204*}} b"_s}, {u"a Milano b"_s}},
        {"five keys",
         {u"{{201*Codice}} {{202*Nome}} {{204*Citta}} {{401*Data_Odierna}} {{412*X}}"_s},
         {u"000001 Rossi Milano 03/02/2024 2024"_s}},
        {"closing before opening",
         {u"}} testo {{201*Codice"_s, u"altro"_s},
         {u"}} testo {{201*Codice"_s, u"altro"_s}},
        {"unknown code", {u"[{{999*Niente}}]"_s}, {u"[]"_s}},
        {"not a number", {u"[{{abc*Niente}}]"_s}, {u"[]"_s}},
        {"chosen date and signatures",
         {u"{{403*Data}} {{404*Firma_1}} {{405*Firma_2}} {{406*Firma_3}}."_s},
         {u"10/02/2024 Il titolare Mario Bianchi ."_s}},
        {"empty list entries", {u"<{{407*}}{{410*}}>"_s}, {u"<>"_s}},
        {"progressive number", {u"N. {{402*Numero_Progressivo}}"_s}, {u"N. 10"_s}},
        {"short year", {u"{{413*Anno_Corrente_aa}}"_s}, {u"24"_s}},
        {"transmittance keys are empty", {u"x{{501*}}y"_s}, {u"xy"_s}},
        {"key split over two lines",
         {u"Spett. {{203*Ragione_"_s, u"Sociale}}, via"_s},
         {u"Spett. Rossi Srl"_s, u", via"_s}},
        {"no key", {u"solo testo"_s}, {u"solo testo"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // m_rec is cleared for each case, so the check after it sees only that case's messages,
        // and none may appear.
        m_rec.clear();
        EXPECT_EQ(compila(c.modello), c.atteso);
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
    }
}

TEST_F(ChiaviLettere, FieldsReorderedStillFillByName)
{
    // The name follows its field to the new position and reads whatever bytes now lie under it,
    // while the bare code still reads by position.
    archiviotest::impostaCampi(
        *m_arc,
        {{"Codice", 6}, {"Nome", 20}, {"Citta", 30}, {"Email", 20}, {"Ragione Sociale", 30}});
    // The record keeps its bytes: field 5 now covers what was the e-mail.
    prepara(0);
    EXPECT_EQ(compila({u"{{203*Ragione_Sociale}} / {{203*}}"_s}),
              QStringList{u"rossi@example.com / Rossi Srl"_s});
}

TEST_F(ChiaviLettere, UnknownNameShowsOneErrorAndFallsBackOnTheCode)
{
    prepara(1);
    // An unknown name raises exactly one message, and code 203 alone then picks the field.
    EXPECT_EQ(compila({u"{{203*Campo_Inesistente}}"_s}), QStringList{u"Verdi & C. Sas"_s});
    ASSERT_EQ(m_rec.entries.size(), 1u);
    EXPECT_TRUE(m_rec.entries[0].text.contains(u"Campo \"Campo_Inesistente\" non trovato"_s));
}

TEST_F(ChiaviLettere, AValueHoldingKeysIsPutInAsItStands)
{
    // A value that contains key syntax is inserted literally and is not expanded again.
    aggiungi({"000004", "{{201*Codice}}", "X", "", ""});
    prepara(3);
    EXPECT_EQ(compila({u"{{202*Nome}}|{{203*}}"_s}), QStringList{u"{{201*Codice}}|X"_s});
}

TEST_F(ChiaviLettere, QuestionsAreAskedFirstAndRefusalKeepsEveryKey)
{
    prepara(0);
    const QStringList modello{u"Copie: {{305*Numero_di_copie}}"_s, u"{{203*}} {{301*Rif}}"_s};
    mail::RigheTesto doc(modello);
    int chieste = 0;
    // Question keys are collected before any substitution, and the callback runs once. Returning
    // false leaves every line untouched.
    EXPECT_FALSE(mail::SostituisciChiavi(doc, [&] {
        ++chieste;
        return false;
    }));
    EXPECT_EQ(chieste, 1);
    EXPECT_EQ(doc.righe(), modello);
    // Key 305 fills slot 4, that is, code minus 301. The visible text turns underscores into
    // blanks, and UltimaDomanda is the highest question number found.
    EXPECT_EQ(mail::statoDomande().DomandeAggiuntive[4], u"Numero_di_copie"_s);
    EXPECT_EQ(mail::DomandaVisibile(5), u"Numero di copie"_s);
    EXPECT_EQ(mail::UltimaDomanda(), 5);

    // Answers set inside the callback are the ones the keys then take.
    mail::RigheTesto doc2(modello);
    EXPECT_TRUE(mail::SostituisciChiavi(doc2, [] {
        mail::statoDomande().RisposteAggiuntive[4] = u"3"_s;
        mail::statoDomande().RisposteAggiuntive[0] = u"ord. 12"_s;
        return true;
    }));
    EXPECT_EQ(doc2.righe(), (QStringList{u"Copie: 3"_s, u"Rossi Srl ord. 12"_s}));
}

TEST_F(ChiaviLettere, QuestionRowsFollowTheirCodes)
{
    // The "{{3" fragment on the second line fills no slot. Slots run up to index 19.
    mail::RigheTesto doc({u"{{301*Prima}} e {{305*Quinta}}"_s, u"{{3"_s});
    EXPECT_TRUE(mail::LeggiDomandeDaTesto(doc));
    const auto& d = mail::statoDomande().DomandeAggiuntive;
    EXPECT_EQ(d[0], u"Prima"_s);
    EXPECT_EQ(d[4], u"Quinta"_s);
    for (int n : {1, 2, 3, 5, 19})
        EXPECT_TRUE(d[std::size_t(n)].isEmpty()) << n;
    // With the last question at 5, the first case gives 300+110-250+26 = 186. The next two show a
    // floor of 132 and, with a height of 700, a cap of 640.
    EXPECT_EQ(mail::AltezzaFinestraDomande(300, 250, 768), 300 + 5 * 22 - 250 + 26);
    EXPECT_EQ(mail::AltezzaFinestraDomande(100, 250, 768), 132);
    EXPECT_EQ(mail::AltezzaFinestraDomande(900, 10, 700), 640);
    mail::RigheTesto senza({u"niente"_s});
    // A text without question keys returns false.
    EXPECT_FALSE(mail::LeggiDomandeDaTesto(senza));
}

TEST_F(ChiaviLettere, KeyNamesForTheMenu)
{
    prepara(0);
    // In menu mode, field codes give the field name, and questions and signatures give numbered
    // labels. 801 to 808 give fixed labels, 299 gives nothing and 700 gives "***". TestoChiave
    // rebuilds a key with underscores for blanks.
    EXPECT_EQ(mail::ValoreChiave(203, true, {}), u"Ragione Sociale"_s);
    EXPECT_EQ(mail::ValoreChiave(299, true, {}), QString());
    EXPECT_EQ(mail::ValoreChiave(302, true, {}), u"Domanda 2"_s);
    EXPECT_EQ(mail::ValoreChiave(403, true, {}), u"Data"_s);
    EXPECT_EQ(mail::ValoreChiave(405, true, {}), u"Firma 2"_s);
    EXPECT_EQ(mail::ValoreChiave(801, true, {}), u"Studio Nome"_s);
    EXPECT_EQ(mail::ValoreChiave(808, true, {}), u"Studio riga 8"_s);
    EXPECT_EQ(mail::ValoreChiave(700, true, {}), u"***"_s);
    EXPECT_EQ(mail::TestoChiave(203, u"Ragione Sociale"_s), u"{{203*Ragione_Sociale}}"_s);
    QString chiesta;
    // The callback receives the question number and its current text, which it may change. The
    // returned name has underscores for blanks.
    EXPECT_EQ(mail::ValoreChiave(303, true, {},
                                 [&](int n, QString& d) {
                                     chiesta = d + QString::number(n);
                                     d = u"Data di consegna"_s;
                                     return true;
                                 }),
              u"Data_di_consegna"_s);
    EXPECT_EQ(chiesta, u"3"_s);  // an empty question proposes nothing
}

TEST_F(ChiaviLettere, ProgressiveNumberRisesOnlyWhenPrintedWithItsKey)
{
    struct C {
        bool chiave;
        bool stampato;
        int atteso;
    };
    // Only a printed letter whose model used key 402 raises the number, from 10 to 11.
    for (const C& c : {C{true, true, 11}, C{true, false, 10}, C{false, true, 10}}) {
        prepara(0, u"10/02/2024"_s, 10);
        mail::StatoLettere& s = mail::statoLettere();
        // Both flags start false, so only compila and the StampatoOk set below decide the result.
        s.StampatoOk = false;
        s.ProgressivoUsatoOk = false;
        (void)compila({c.chiave ? u"{{402*Numero_Progressivo}}"_s : u"{{201*}}"_s});
        s.StampatoOk = c.stampato;
        (void)mail::ConcludiAperturaLettera();
        EXPECT_EQ(s.ProgressivoLettere, c.atteso);
    }
}

TEST_F(ChiaviLettere, EveryBinderExtensionIsAModel)
{
    // mlc, mla and m1 to m3 ending in c or a all count, in any case, whether alone or at the end
    // of a path. m4c and mlb do not, and neither does a folder that merely has a model extension.
    for (const QString& e : {u"mlc"_s, u"MLA"_s, u"m1c"_s, u"m2c"_s, u"m3c"_s, u"m1a"_s, u"M3A"_s,
                             u"/dati/Offerta.m2c"_s, u"C:\\Dati\\x.mla"_s})
        EXPECT_TRUE(mail::EstensioneModello(e)) << e.toStdString();
    for (const QString& e : {u"rtf"_s, u"m4c"_s, u"mlb"_s, u"/dati.mlc/lettera.rtf"_s, u""_s})
        EXPECT_FALSE(mail::EstensioneModello(e)) << e.toStdString();
}

TEST_F(ChiaviLettere, SubstitutionEndsModelEditing)
{
    prepara(0);
    mail::statoLettere().ModificaModelloOk = true;
    (void)compila({u"{{201*}}"_s});
    EXPECT_FALSE(mail::statoLettere().ModificaModelloOk);
}

TEST_F(ChiaviLettere, AtMostThreeHundredKeysALine)
{
    prepara(0);
    QString riga;
    // Of the 310 keys, the first 300 are replaced and the last 10 stay as text.
    for (int i = 0; i < 310; ++i)
        riga += u"{{202*}}"_s;
    const QStringList r = compila({riga});
    EXPECT_EQ(r[0].count(u"Rossi"_s), 300);
    EXPECT_EQ(r[0].count(u"{{202*}}"_s), 10);
}

}  // namespace
