/*
 * Tests assorted helpers against global settings. SetUp clears all state, logs shown messages into
 * a temporary Sys folder, fixes today at 15 March 2024 and sets the working date from it. The
 * fixture installs a RecordingPresenter, so every question or message is captured and answered
 * from a script. Each test changes impostazioni() or statoRoutineVarie() to reach its cases. The
 * last test sits outside the anonymous namespace but uses the same fixture.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

class RoutineVarieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        // Messages shown are logged to the error log of the Sys folder.
        cartelle().CartellaDatiSys = cartellaLog.path() + u'/';
        // The fixed day must be set before ImpostaDataLavoro, which reads it. The working-date
        // tests count from 15/03/2024.
        statoDate().oggiFisso = QDate(2024, 3, 15);
        ImpostaDataLavoro();
    }
    void TearDown() override { platform::resetAllState(); }

    QTemporaryDir cartellaLog;
    RecordingPresenter rec;
    // Declared after rec, so it is destroyed first and restores the previous presenter while rec
    // still exists.
    ScopedPresenter guard{&rec};
};

TEST_F(RoutineVarieTest, Currency)
{
    // Each conversion inverts the other at the same rate.
    EXPECT_DOUBLE_EQ(EuroInLire(1), 1936.27);
    EXPECT_DOUBLE_EQ(LireInEuro(1936.27), 1);
    EXPECT_EQ(NomeValutaLire(), u"Lire"_s);
    EXPECT_EQ(NomeValutaEuro(), u"Euro"_s);
}

TEST_F(RoutineVarieTest, ConvertiNumero)
{
    bool errore = false;
    // Input uses the Italian form, with a dot for thousands, a comma for decimals and an optional
    // exponent. A bad exponent returns 0 and sets errore.
    EXPECT_DOUBLE_EQ(ConvertiNumero(u"1.234,5"_s, errore), 1234.5);
    EXPECT_DOUBLE_EQ(ConvertiNumero(u"1,23456789012E+15"_s, errore), 1.23456789012e15);
    EXPECT_FALSE(errore);
    EXPECT_EQ(ConvertiNumero(u"1,2345678901E+1x"_s, errore), 0);
    EXPECT_TRUE(errore);
}

TEST_F(RoutineVarieTest, NumberTexts)
{
    impostazioni().SeparatoreMigliaia = 0;
    // With SeparatoreMigliaia 0 the comma is the decimal mark and there is no grouping. Zero gives
    // empty text.
    EXPECT_EQ(FormattaSenzaMigliaia(1234567.5), u"1234567,5"_s);
    EXPECT_EQ(FormattaSenzaMigliaia(0), QString());
    // The setting still reads 0 after the call.
    EXPECT_EQ(impostazioni().SeparatoreMigliaia, 0);
    EXPECT_EQ(InteroOVuoto(0), QString());
    EXPECT_EQ(InteroOVuoto(-12), u"-12"_s);
    // 22 percent becomes the factor 1 + 22/100.
    EXPECT_DOUBLE_EQ(FattorePercentuale(22), 1.22);
}

TEST_F(RoutineVarieTest, Percentages)
{
    // The result is part over total as a percentage with one decimal, so 50 of 200 gives 25,0%. A
    // zero total gives empty text when the first flag is set, otherwise 0,0%.
    EXPECT_EQ(FormattaPercentuale(false, 200, 50), u"25,0%"_s);
    EXPECT_EQ(FormattaPercentuale(false, 100, 7.5), u"7,5%"_s);
    EXPECT_EQ(FormattaPercentuale(true, 0, 50), QString());
    EXPECT_EQ(FormattaPercentuale(false, 0, 50), u"0,0%"_s);
    impostazioni().SeparatoreMigliaia = 1;
    // Even with SeparatoreMigliaia 1, 1200,0% carries no grouping.
    EXPECT_EQ(FormattaPercentuale(false, 1, 12), u"1200,0%"_s);
    // The same gap of 50 on 200 gives 25,0%, and on negative values the result is negative.
    EXPECT_EQ(PercentualeDifferenza(false, -200, -150), u"-25,0%"_s);
    EXPECT_EQ(PercentualeDifferenza(false, 200, 150), u"25,0%"_s);
}

TEST_F(RoutineVarieTest, Vat)
{
    // Rates from 0 to 100 pass through and negatives give 0. Above 100 the hundreds are dropped:
    // 122 gives 22, and 104 and 204 give 4.
    const std::vector<std::pair<double, double>> casi = {{22, 22}, {0, 0},   {-5, 0},     {122, 22},
                                                         {204, 4}, {104, 4}, {99.5, 99.5}};
    for (const auto& [v, aliquota] : casi) {
        SCOPED_TRACE(v);
        EXPECT_DOUBLE_EQ(AliquotaIva(v), aliquota);
    }
    // FattoreIva first reduces 122 to 22, giving 1.22.
    EXPECT_DOUBLE_EQ(FattoreIva(122), 1.22);
    // Removing VAT divides by the factor, 122 / 1.22 = 100. With the flag false the amount comes
    // back unchanged.
    EXPECT_DOUBLE_EQ(ScorporaIva(true, 22, 122), 100);
    EXPECT_DOUBLE_EQ(ScorporaIva(false, 22, 122), 122);
}

TEST_F(RoutineVarieTest, SmallFlags)
{
    EXPECT_TRUE(MeseValido(1));
    EXPECT_TRUE(MeseValido(12));
    EXPECT_FALSE(MeseValido(0));
    EXPECT_FALSE(MeseValido(13));
    int flag = 0;
    // Zero becomes 1 and any other value becomes 0, as 7 shows.
    InvertiFlag(flag);
    EXPECT_EQ(flag, 1);
    flag = 7;
    InvertiFlag(flag);
    EXPECT_EQ(flag, 0);
    // True only when the character at the 0-based position is S, and false past the end. The Def
    // variant gives true past the end instead.
    EXPECT_TRUE(FlagSiInPosizione(u"NS"_s, 1));
    EXPECT_FALSE(FlagSiInPosizione(u"NS"_s, 0));
    EXPECT_FALSE(FlagSiInPosizione(u"NS"_s, 2));
    EXPECT_FALSE(FlagSiInPosizione(u""_s, 0));
    EXPECT_TRUE(FlagSiInPosizioneDef(u""_s, 5));
    EXPECT_FALSE(FlagSiInPosizioneDef(u"N"_s, 0));
}

TEST_F(RoutineVarieTest, WorkingDateTexts)
{
    impostazioni().AnnoDueCifreOk = true;
    // AnnoDueCifreOk does not shorten this text, which keeps four digits.
    EXPECT_EQ(DataLavoroTesto(), u"15/03/2024"_s);
    impostazioni().AnnoDueCifreOk = false;
    // Days are counted across month ends and the leap day: 15 March minus 15 is 29 February 2024,
    // and plus 17 is 1 April.
    EXPECT_EQ(DataLavoroSpostata(-15), u"29/02/2024"_s);
    EXPECT_EQ(DataLavoroSpostata(17), u"01/04/2024"_s);
    EXPECT_EQ(PrefissoDataLavoro(), u"[15/03/2024] "_s);
    // The bracketed prefix appears only while StampaDataOk is set.
    impostazioni().StampaDataOk = false;
    EXPECT_EQ(PrefissoDataLavoro(), QString());
}

TEST_F(RoutineVarieTest, CarattereControllo)
{
    // Lower case, punctuation or an empty code give *. Single A and 0 both give 1.
    const std::vector<std::pair<QString, QString>> casi = {
        {u"AB1"_s, u"2"_s}, {u"A-1"_s, u"*"_s}, {QString(), u"*"_s}, {u"ab1"_s, u"*"_s},
        {u"A"_s, u"1"_s},   {u"0"_s, u"1"_s},   {u"ZZ"_s, u"8"_s},   {u"Z9Z9"_s, u"4"_s},
    };
    for (const auto& [codice, atteso] : casi) {
        SCOPED_TRACE(codice.toStdString());
        EXPECT_EQ(CarattereControllo(codice), atteso);
    }
}

TEST_F(RoutineVarieTest, CodesAndStyles)
{
    // The code is trimmed and upper-cased. A blank code gives IT.
    EXPECT_EQ(CodiceNazione(u" de "_s), u"DE"_s);
    EXPECT_EQ(CodiceNazione(u"  "_s), u"IT"_s);
    const QString testo = u"il conto di cassa"_s;
    EXPECT_EQ(ApplicaStileTesto(testo), testo);
    // The text is unchanged with the default ConvDescrizioni. 0 upper-cases everything, and 2
    // capitalises words but leaves di in lower case.
    impostazioni().ConvDescrizioni = 0;
    EXPECT_EQ(ApplicaStileTesto(testo), u"IL CONTO DI CASSA"_s);
    impostazioni().ConvDescrizioni = 2;
    EXPECT_EQ(ApplicaStileTesto(testo), u"Il Conto di Cassa"_s);
    // With the suffix feature off, the code is only trimmed and keeps +1. The Se variant trims
    // only when its flag is true.
    EXPECT_FALSE(SuffissoCodiceAttivo());
    EXPECT_EQ(CodiceSenzaSuffisso(u" AB+1\t"_s), u"AB+1"_s);
    EXPECT_EQ(CodiceSenzaSuffissoSe(u" AB "_s, true), u"AB"_s);
    EXPECT_EQ(CodiceSenzaSuffissoSe(u" AB "_s, false), u" AB "_s);
    // With ProgrammaTipo 1 the second text is chosen.
    EXPECT_EQ(ScegliTestoProgramma(u"quattro"_s, u"uno"_s), u"uno"_s);
    EXPECT_EQ(NomeModuloMagazzino(), u"Magazzino"_s);
}

TEST_F(RoutineVarieTest, ContieneUnCarattere)
{
    // An empty text or a blank character list counts as true. Matching ignores case, as a b with B
    // shows.
    EXPECT_TRUE(ContieneUnCarattere(QString(), u"CD"_s));
    EXPECT_TRUE(ContieneUnCarattere(u"AB"_s, u"  "_s));
    EXPECT_FALSE(ContieneUnCarattere(u"AB"_s, u"CD"_s));
    EXPECT_TRUE(ContieneUnCarattere(u"a b"_s, u"B"_s));
}

TEST_F(RoutineVarieTest, Tags)
{
    int inizio = 0, fine = 0;
    // The tag is found regardless of case. 6 and 11 are the 1-based positions of [ and ]. A tag
    // without digits, or without a closing bracket, is not found.
    EXPECT_TRUE(PosizioneTag(u"XY"_s, u"nota [xy12] fine"_s, inizio, fine));
    EXPECT_EQ(inizio, 6);
    EXPECT_EQ(fine, 11);
    EXPECT_FALSE(PosizioneTag(u"XY"_s, u"[XY]"_s, inizio, fine));
    EXPECT_FALSE(PosizioneTag(u"XY"_s, u"[XY12"_s, inizio, fine));
    // The digits after the tag name are returned as an integer, and 0 when there is no tag.
    EXPECT_EQ(ValoreTagIntero(u"XY"_s, u"nota [XY12]"_s), 12);
    EXPECT_EQ(ValoreTagIntero(u"XY"_s, u"a [xy7] b"_s), 7);
    EXPECT_EQ(ValoreTagIntero(u"XY"_s, u"senza tag"_s), 0);
}

TEST_F(RoutineVarieTest, EstraiRiferimentoDdt)
{
    struct Caso {
        QString testo;
        bool soloCifre;
        bool esito;
        QString numero, data;
    };
    // Leading zeros are dropped, del is optional, and soloCifre cuts 12/A to 12. Another word than
    // DDT, or a missing date, fails. Numero and data start as x and y, so with the third argument
    // true they are cleared on failure.
    const std::vector<Caso> casi = {
        {u"Doc n.  0045 del 01/02/2024"_s, true, true, u"45"_s, u"01/02/2024"_s},
        {u"DDT N. 12 15/03/2024"_s, false, true, u"12"_s, u"15/03/2024"_s},
        {u"ddt n. 12/A del 15/03/2024"_s, true, true, u"12"_s, u"15/03/2024"_s},
        {u"Fattura 12 del 1/1/2024"_s, false, false, QString(), QString()},
        {u"DDT N. 12"_s, false, false, QString(), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        QString numero = u"x"_s, data = u"y"_s;
        EXPECT_EQ(EstraiRiferimentoDdt(c.testo, c.soloCifre, true, numero, data), c.esito);
        EXPECT_EQ(numero, c.numero);
        EXPECT_EQ(data, c.data);
    }
    // PrefissoRiferimentoDdt adds a word that is accepted like DDT, regardless of case.
    impostazioni().PrefissoRiferimentoDdt = u"Bolla"_s;
    QString numero, data;
    EXPECT_TRUE(EstraiRiferimentoDdt(u"bolla 7 del 2/2/2024"_s, false, false, numero, data));
    EXPECT_EQ(numero, u"7"_s);
    numero = u"resta"_s;
    // With the third argument false, a failed match leaves numero as it was.
    EXPECT_FALSE(EstraiRiferimentoDdt(u"altro"_s, false, false, numero, data));
    EXPECT_EQ(numero, u"resta"_s);
}

TEST_F(RoutineVarieTest, Titles)
{
    // The title is the program name with version, then Stampa and the given text.
    EXPECT_EQ(TitoloStampa(u"Prima Nota"_s), u"Varidiro2 - Stampa Prima Nota"_s);
    EXPECT_EQ(AggiungiPrefissoTitolo(u"Scheda"_s), u"Scheda"_s);
    // The prefix is added only once. TogliPrefissoTitolo removes every occurrence but keeps the
    // space after Scheda.
    statoRoutineVarie().PrefissoTitoli = u"[Az2] "_s;
    EXPECT_EQ(AggiungiPrefissoTitolo(u"Scheda"_s), u"[Az2] Scheda"_s);
    EXPECT_EQ(AggiungiPrefissoTitolo(u"[Az2] Scheda"_s), u"[Az2] Scheda"_s);
    EXPECT_EQ(TogliPrefissoTitolo(u"[Az2] Scheda [Az2] "_s), u"Scheda "_s);
}

// The footer named an earlier program and an invented web address on every report.
TEST_F(RoutineVarieTest, Issue71FooterNamesTheProgramAndTheSupportSiteWhenSet)
{
    // An empty or blank site gives only the program name. Otherwise the site follows after a dash.
    const struct {
        QString sito;
        QString piede;
    } casi[] = {
        {QString(), u"Stampato con Varidiro"_s},
        {u"   "_s, u"Stampato con Varidiro"_s},
        {u"www.assistenza.example"_s, u"Stampato con Varidiro - www.assistenza.example"_s},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.sito.toStdString());
        impostazioni().sitoAssistenza = c.sito;
        EXPECT_EQ(PiedeStampa(), c.piede);
    }
    EXPECT_EQ(NomeProgramma(), u"Varidiro"_s);
    EXPECT_EQ(VersioneProgramma(), u"2"_s);
}

// A counter read as the smallest integer overflowed the last number of the labels.
TEST_F(RoutineVarieTest, RegistrationLabelsOfTheSmallestCounterDoNotOverflow)
{
    // The last number is NumProgrPN - 1 without wrapping, so the smallest int gives -2147483649.
    // With such a counter no notice is shown, even with VisProgressivoOk on.
    statoRoutineVarie().NumProgrPN = std::numeric_limits<int>::min();
    EXPECT_EQ(EtichettaRegistrazionePN(5), u" {PN=5--2147483649}"_s);
    EXPECT_EQ(EtichettaUltimaRegPN(), u" {PN=-2147483649}"_s);
    impostazioni().VisProgressivoOk = true;
    EXPECT_FALSE(MessaggioRegistrazioniPN(std::numeric_limits<int>::min()));
    EXPECT_TRUE(rec.entries.empty());
}

TEST_F(RoutineVarieTest, RegistrationLabelsAndNotice)
{
    // The last registration is NumProgrPN - 1, so 1010 gives 1009, and the range starts at the
    // argument.
    statoRoutineVarie().NumProgrPN = 1010;
    EXPECT_EQ(EtichettaRegistrazionePN(1005), u" {PN=1005-1009}"_s);
    EXPECT_EQ(EtichettaUltimaRegPN(), u" {PN=1009}"_s);

    // No notice without VisProgressivoOk. With it on, a start equal to the last gives the singular
    // text and a lower start the range text. A start past the last shows nothing and returns
    // false.
    EXPECT_FALSE(MessaggioRegistrazioniPN(1009));
    impostazioni().VisProgressivoOk = true;
    EXPECT_TRUE(MessaggioRegistrazioniPN(1009));
    EXPECT_TRUE(MessaggioRegistrazioniPN(1005));
    EXPECT_FALSE(MessaggioRegistrazioniPN(1010));
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_TRUE(rec.entries[0].text.contains(u"Registrazione di Prima Nota effettuata 1009"_s));
    EXPECT_TRUE(
        rec.entries[1].text.contains(u"Registrazioni di Prima Nota effettuate dal 1005 al 1009"_s));
}

TEST_F(RoutineVarieTest, ConfermaInvioMailAsksOncePerRun)
{
    // The first answer, 2, means not confirmed. The outcome is kept for the run, so the second
    // call asks nothing and the answer 1 is never used.
    rec.answers = {2, 1};
    EXPECT_FALSE(ConfermaInvioMail());
    EXPECT_FALSE(ConfermaInvioMail());
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_TRUE(rec.entries[0].text.contains(u"La mail è stata inviata con successo?"_s));

    // After a reset with MailConfermaAutoOk set, both calls confirm without asking, and the entry
    // count stays at the one from before.
    statoRoutineVarie() = {};
    statoRoutineVarie().MailConfermaAutoOk = true;
    EXPECT_TRUE(ConfermaInvioMail(u"Inviata?"_s));
    EXPECT_TRUE(ConfermaInvioMail(u"Inviata?"_s));
    EXPECT_EQ(rec.entries.size(), 1u);
}

TEST_F(RoutineVarieTest, ColourCycle)
{
    // Call n returns colour n modulo 24, so the first call gives colour 1 and the 24th wraps to
    // colour 0.
    EXPECT_EQ(ColoreSuccessivo(), 65280u);
    for (int i = 2; i <= 23; ++i)
        ColoreSuccessivo();
    EXPECT_EQ(ColoreSuccessivo(), 255u);  // the 24th call: colour 0, red
    EXPECT_EQ(ColoreSuccessivo(), 65280u);
    // With IndiceColore at 22, the next call returns colour 23.
    statoRoutineVarie().IndiceColore = 22;
    EXPECT_EQ(ColoreSuccessivo(), 0u + 128 * 256 + 255 * 65536);
}

TEST_F(RoutineVarieTest, ColoreImporto)
{
    // A blank amount gives 0, a leading minus gives 255, and anything else, zero included, gives
    // 32768.
    EXPECT_EQ(ColoreImporto(u" "_s), 0u);
    EXPECT_EQ(ColoreImporto(u"-12,50"_s), 255u);
    EXPECT_EQ(ColoreImporto(u"12,50"_s), 32768u);
    EXPECT_EQ(ColoreImporto(u"0"_s), 32768u);
}

TEST_F(RoutineVarieTest, ColoriGradienteDefault)
{
    // With ColoriFinestreOk off, both are overwritten with the defaults. With it on the custom
    // pair stays, yet a ColoreChiaro of 5 is still replaced.
    impostazioni().ColoreChiaro = 123456;
    impostazioni().ColoreScuro = 654321;
    ColoriGradienteDefault();
    EXPECT_EQ(impostazioni().ColoreChiaro, 15793151u);
    EXPECT_EQ(impostazioni().ColoreScuro, 4227327u);
    impostazioni().ColoriFinestreOk = true;
    impostazioni().ColoreChiaro = 123456;
    impostazioni().ColoreScuro = 654321;
    ColoriGradienteDefault();
    EXPECT_EQ(impostazioni().ColoreChiaro, 123456u);
    EXPECT_EQ(impostazioni().ColoreScuro, 654321u);
    impostazioni().ColoreChiaro = 5;
    ColoriGradienteDefault();
    EXPECT_EQ(impostazioni().ColoreChiaro, 15793151u);
}

TEST_F(RoutineVarieTest, ColumnWidths)
{
    // Each share is the total times the fraction, rounded half to even. The remainder subtracts 2
    // and each returned width plus 1: 100 - 2 - 26 - 13 = 59.
    IniziaLarghezzeColonne(100);
    EXPECT_EQ(LarghezzaColonnaQuota(0.25), 25);
    EXPECT_EQ(LarghezzaColonnaQuota(0.125), 12);  // 12.5 rounds to even
    EXPECT_EQ(LarghezzaColonnaResto(), 100 - 2 - 26 - 13);
}

TEST_F(RoutineVarieTest, FontStyles)
{
    // Style numbers 1 to 15 round-trip, while 0, 16 and negatives give the empty style. The four
    // flags act as bits, so true,false,true,false gives 1 + 4 = 5.
    for (int n = 0; n <= 16; ++n) {
        SCOPED_TRACE(n);
        const FontStyle stile = StileFontDaIntero(n);
        EXPECT_EQ(StileFontIntero(stile), (n >= 1 && n <= 15) ? n : 0);
    }
    EXPECT_EQ(StileFontIntero(FontStyle{true, false, true, false}), 5);
    EXPECT_EQ(StileFontDaIntero(-3), FontStyle{});
}

TEST_F(RoutineVarieTest, AdattaImmagineRettangolo)
{
    struct Caso {
        int w, h;
        bool cx, cy;
        QRect rett, atteso;
    };
    // With both flags false rett is returned unchanged. Otherwise the image is scaled to fit,
    // keeping its aspect ratio, and centred on each flagged axis. A 50x50 image in 200x100 becomes
    // 100x100, moved 50 right when cx is set. A 300x200 image in 100x100 becomes 100x66 and moves
    // down (100-66)/2 = 17.
    const std::vector<Caso> casi = {
        {50, 50, false, false, QRect(10, 20, 200, 100), QRect(10, 20, 200, 100)},
        {50, 50, true, true, QRect(10, 20, 200, 100), QRect(60, 20, 100, 100)},
        {50, 50, true, false, QRect(10, 20, 200, 100), QRect(60, 20, 100, 100)},
        {50, 50, false, true, QRect(10, 20, 200, 100), QRect(10, 20, 100, 100)},
        {400, 100, true, true, QRect(0, 0, 200, 100), QRect(0, 25, 200, 50)},
        {300, 200, false, true, QRect(0, 0, 100, 100), QRect(0, 17, 100, 66)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(::testing::PrintToString(c.atteso.x()) + "," +
                     ::testing::PrintToString(c.atteso.y()));
        EXPECT_EQ(AdattaImmagineRettangolo(c.w, c.h, c.cx, c.cy, c.rett), c.atteso);
    }
}

TEST_F(RoutineVarieTest, BarcodeTableAndSeparators)
{
    // Kinds 1 to 12 have their own codes, while 0 and 13 share the same default. An unknown kind's
    // name is the QR-Code one.
    EXPECT_EQ(CodiceSimbologiaBarcode(1), u"71"_s);
    EXPECT_EQ(CodiceSimbologiaBarcode(4), u"9"_s);
    EXPECT_EQ(CodiceSimbologiaBarcode(12), u"84"_s);
    EXPECT_EQ(CodiceSimbologiaBarcode(0), u"58"_s);
    EXPECT_EQ(CodiceSimbologiaBarcode(13), u"58"_s);
    EXPECT_EQ(NomeTipoBarcode(3), u"Code 128 - GS1-128 - UCC/EAN-128"_s);
    EXPECT_EQ(NomeTipoBarcode(99), u"QR-Code - Quick Response code"_s);
    // Kinds 1 to 10 give a character, and 0 and 11 give empty text.
    EXPECT_EQ(CarattereSeparatore(1), u","_s);
    EXPECT_EQ(CarattereSeparatore(2), u"\t"_s);
    EXPECT_EQ(CarattereSeparatore(5), u" "_s);
    EXPECT_EQ(CarattereSeparatore(10), u"*"_s);
    EXPECT_EQ(CarattereSeparatore(11), QString());
    EXPECT_EQ(CarattereSeparatore(0), QString());
}

TEST_F(RoutineVarieTest, RinunciaOrdinamento)
{
    // Below 1500 rows nothing is asked. From 1500 up, answer 2 gives true and answer 1 gives
    // false.
    EXPECT_FALSE(RinunciaOrdinamento(1499));
    EXPECT_TRUE(rec.entries.empty());
    rec.answers = {2, 1};
    EXPECT_TRUE(RinunciaOrdinamento(1500));
    EXPECT_FALSE(RinunciaOrdinamento(5000));
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_TRUE(
        rec.entries[0].text.contains(u"L'ordinamento può richiedere alcuni minuti. Continuo ?"_s));
}

TEST_F(RoutineVarieTest, ProgramKind)
{
    // ProgrammaTipo is 1 here, so the type 4 and 5 checks are false. TracciaInattiva and
    // NessunaOperazione are only called, with nothing to check.
    EXPECT_EQ(ProgrammaTipo, 1);
    EXPECT_FALSE(ProgrammaTipo4());
    EXPECT_FALSE(ProgrammaTipo5());
    EXPECT_TRUE(programmaTipi123());
    EXPECT_TRUE(programmaTipi1234());
    TracciaInattiva(u"x"_s);
    NessunaOperazione();
}

TEST_F(RoutineVarieTest, ImpostaListaDefaultUltima)
{
    struct Caso {
        int tipo;
        QString lista;
        int tipoDopo;
    };
    // Each case starts from a cleared state. Types 0 and 1 give the full list 1|2|3|4| and keep
    // their type. Types 2 to 5 give reduced lists and type 6 an empty one, all resetting the type
    // to 1.
    const std::vector<Caso> casi = {
        {0, u"1|2|3|4|"_s, 0}, {1, u"1|2|3|4|"_s, 1}, {2, u"1|0|2|3|"_s, 1}, {3, u"1|0|2|0|"_s, 1},
        {4, u"1|0|0|0|"_s, 1}, {5, u"0|1|0|0|"_s, 1}, {6, QString(), 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        statoRoutineVarie() = {};
        statoRoutineVarie().TipoListaUltima = c.tipo;
        ImpostaListaDefaultUltima();
        EXPECT_EQ(statoRoutineVarie().ListaQuattroUltima, c.lista);
        EXPECT_EQ(statoRoutineVarie().TipoListaUltima, c.tipoDopo);
    }
    // A list already filled is kept, though the type still becomes 1.
    statoRoutineVarie() = {};
    statoRoutineVarie().ListaQuattroUltima = u"9|9|9|9|"_s;
    statoRoutineVarie().TipoListaUltima = 3;
    ImpostaListaDefaultUltima();
    EXPECT_EQ(statoRoutineVarie().ListaQuattroUltima, u"9|9|9|9|"_s);
    EXPECT_EQ(statoRoutineVarie().TipoListaUltima, 1);
}

}  // namespace

// Only sendMethod 3 makes an account's label the address in texts[3]. Account 2, with method 2,
// keeps the default label pec 2. ultima() is cleared before and after, so no account leaks into
// other tests.
TEST_F(RoutineVarieTest, PecLabelIsTheAddressOnlyForDirectSmtp)
{
    ultima() = {};
    EXPECT_EQ(EtichettaPec1(), u"pec"_s);
    EXPECT_EQ(EtichettaPec2(), u"pec 2"_s);
    ultima().AccountEmail[1].sendMethod = 3;
    ultima().AccountEmail[1].texts[3] = u"ditta@pec.example"_s;
    ultima().AccountEmail[2].sendMethod = 2;
    ultima().AccountEmail[2].texts[3] = u"altra@pec.example"_s;
    EXPECT_EQ(EtichettaPec1(), u"ditta@pec.example"_s);
    EXPECT_EQ(EtichettaPec2(), u"pec 2"_s);
    ultima() = {};
}
