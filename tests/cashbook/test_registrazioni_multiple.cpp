/*
 * Tests the multiple-posting form DatiRegMultipla, whose rows RigaA to RigaE each hold an account,
 * a code, an amount, a date and a tick. The tests cover initialisation per type, recalculation of
 * the derived amounts, checks, and posting to the monthly Prima Nota files and the summary lists.
 * They also cover the round trip of records and templates and a posting that meets a month locked
 * by another workstation. The fixture writes eight accounts, loads the progressive numbers and
 * builds the combo list m_voci that InizializzaRegMultipla draws accounts from. documento() builds
 * a standard purchase invoice; mese() and uscite() read back what one account received. Expected
 * bytes come from formatMovement, so the file contents are compared exactly.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "cashbook/lista_conti.h"
#include "cashbook/liste_registrazioni.h"
#include "cashbook/registrazioni_multiple.h"
#include "cassa_fixture.h"
#include "platform/text_file.h"
#include "support/child_process.h"

#include <QDir>

#include <functional>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class RegMultiplaTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        // Code and name pairs. The combo shows each account as number plus name, for example "04
        // Fornitori" or "09  Incassi / Pagamenti" for account 08.
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"CS003"_s, u"Tre"_s,
                    u"CS004"_s, u"Fornitori"_s, u"CS005"_s, u"IVA"_s, u"CS006"_s, u"Erario"_s,
                    u"CS007"_s, u"Sette"_s, u"CS008"_s, u"Incassi / Pagamenti"_s});
        ImpostaContoAttivo(u"BS002"_s, u"Banca"_s);
        // The documents' template proposes the rate of the settings.
        base::impostazioni().AliquotaIvaDefault = 21;
        // Numbering is loaded before any posting; the tests expect the first movement to get
        // number 1000.
        LoadNumProgrPNota(true);
        // m_voci is built after writeConti, so it lists the accounts just written.
        m_voci = VociContiCombo(true);
    }

    /// "Documenti" after "Inizializza": 100,00 at 21 %, deposit 50,00, balance by label.
    DatiRegMultipla documento() const
    {
        DatiRegMultipla d;
        d.tipo = TipoDocumenti;
        d.data = QDate(2024, 3, 15);
        InizializzaRegMultipla(d, m_voci);
        d.tipoOperazione = u"Fattura acquisto"_s;
        d.riferimento = u"12"_s;
        const QStringList codici{u"U0001"_s, u"U0002"_s, u"U0003"_s, u"U0004"_s, u"U0005"_s};
        for (int i = 0; i < NumeroRigheReg; ++i) {
            d.righe.at(std::size_t(i)).codice = codici.at(i);
            d.righe.at(std::size_t(i)).data = QDate(2024, 3, 20);
        }
        // Only amount 1 is typed. The recalculation derives VAT of 21,00 and a total of 121,00.
        // The deposit of 50,00 is typed, and SaldoRegMultipla then sets the balance to 121 − 50 =
        // 71,00.
        d.righe[RigaA].importo = u"100,00"_s;
        RicalcolaImportiRegMultipla(d, true);
        d.righe[RigaD].attiva = true;
        d.righe[RigaD].importo = u"50,00"_s;
        SaldoRegMultipla(d);
        return d;
    }

    QByteArray mese(const QString& conto) const
    {
        // Month file name: "M03" for March, the account padded to five digits and the two-digit
        // year, for example M0300004.24 for account 04.
        return readBytes(pn(u"M03000"_s + conto + u".24"_s));
    }

    double uscite(const QString& conto) const
    {
        SaldiMesi in{};
        SaldiMesi out{};
        // The totals file splits into incoming and outgoing arrays, and out[3] holds the month
        // every posting here falls in, as the expected totals show.
        EXPECT_TRUE(parseTotalsBytes(readBytes(pn(u"SLD000"_s + conto + u".24"_s)), in, out).ok);
        return out[3];
    }

    QStringList m_voci;
};

// Date keys are built day, month, year; they are embedded in each formatted movement.
const int marzo15 = base::ChiaveData(15, 3, 2024);
const int marzo20 = base::ChiaveData(20, 3, 2024);
// The type of operation plus " Rif. " and the reference form the text of every movement, before
// each row's suffix.
const QString nota = u"Fattura acquisto Rif. 12"_s;

}  // namespace

TEST_F(RegMultiplaTest, DocumentDefaultsAndDerivedAmounts)
{
    const DatiRegMultipla d = documento();
    // Rows A to C get accounts 04, 05 and 06, the same accounts as ParametriRegDocDefault, while
    // deposit and balance fall on 01.
    const QStringList conti{u"04  Fornitori"_s, u"05  IVA"_s, u"06  Erario"_s, u"01  Cassa"_s,
                            u"01  Cassa"_s};
    for (int i = 0; i < NumeroRigheReg; ++i)
        EXPECT_EQ(d.righe.at(std::size_t(i)).conto, conti.at(i)) << i;
    EXPECT_EQ(d.percIva, u"21"_s);
    EXPECT_EQ(d.righe[RigaB].importo, u"21,00"_s);
    EXPECT_EQ(d.righe[RigaC].importo, u"121,00"_s);
    EXPECT_EQ(d.righe[RigaD].importo, u"50,00"_s);
    EXPECT_EQ(d.righe[RigaE].importo, u"71,00"_s);
    // Only the balance carries aggiornaPag, which makes it produce the counter-movement on account
    // 08 when posted.
    EXPECT_FALSE(d.righe[RigaD].aggiornaPag);
    EXPECT_TRUE(d.righe[RigaE].aggiornaPag);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(RegMultiplaTest, DocumentPostsEveryLineWithConsecutiveNumbersAndTheLists)
{
    const DatiRegMultipla d = documento();
    ASSERT_TRUE(ControllaRegMultipla(d));
    const EsitoRegMultipla esito = RegistraRegMultipla(d, 2024, true);

    // One consecutive number goes to each active row in row order. Each row adds its own suffix:
    // (Imp), ***IVA***, (Tot), (Acc) or (Saldo).
    EXPECT_EQ(esito.primo, 1000);
    EXPECT_EQ(esito.ultimo, 1004);
    EXPECT_EQ(mese(u"04"_s), formatMovement(marzo15, 100, nota + u" (Imp)"_s, u"U0001"_s, 1000));
    EXPECT_EQ(mese(u"05"_s), formatMovement(marzo15, 21, nota + u" ***IVA***"_s, u"U0002"_s, 1001));
    EXPECT_EQ(mese(u"06"_s), formatMovement(marzo15, 121, nota + u" (Tot)"_s, u"U0003"_s, 1002));
    // Deposit and balance both go to account 01 and are appended to its month file in row order,
    // so its March total is 50 + 71 = 121.
    EXPECT_EQ(mese(u"01"_s),
              formatMovement(marzo20, 50, nota + u" (Acc)"_s, u"U0004"_s, 1003) +
                  formatMovement(marzo20, 71, nota + u" (Saldo)"_s, u"U0005"_s, 1004));
    // Only the balance asked for its counter-movement, with the same number.
    EXPECT_EQ(mese(u"08"_s),
              formatMovement(marzo20, 71, nota + u" (Saldo) da   Cassa"_s, u"UPF01"_s, 1004));
    const std::vector<std::pair<QString, double>> totali = {
        {u"04"_s, 100}, {u"05"_s, 21}, {u"06"_s, 121}, {u"01"_s, 121}, {u"08"_s, 71}};
    for (const auto& [conto, importo] : totali)
        EXPECT_DOUBLE_EQ(uscite(conto), importo) << conto.toStdString();

    // The same record is appended to the general list (-1) and to the list of the posting year.
    const QByteArray voce = formatAccodaTabPN(RecordRegMultipla(d), true);
    EXPECT_EQ(readBytes(NomeFileTabPN(-1)), voce);
    EXPECT_EQ(readBytes(NomeFileTabPN(2024)), voce);
    const QStringList campi = CampiRecord(RecordRegMultipla(d));
    EXPECT_EQ(campi.mid(0, 7), (QStringList{u"Fattura acquisto"_s, u"15/03/2024"_s, u"12"_s, u"S"_s,
                                            u"100,00"_s, u"04"_s, u"U0001"_s}));
    // Fields 17 to 29 hold the deposit and balance rows as amount, date, account number, code and
    // flag, followed by the form's own flags.
    EXPECT_EQ(campi.mid(17, 13),
              (QStringList{u"50,00"_s, u"20/03/2024"_s, u"01"_s, u"U0004"_s, u"S"_s, u"71,00"_s,
                           u"20/03/2024"_s, u"01"_s, u"U0005"_s, u"N"_s, u"S"_s, u"N"_s, u"0"_s}));

    EXPECT_EQ(m_rec.texts(), QStringList{u"Registrazione effettuata"_s});
    // The log lists every row as account-code:amount, followed by the range of numbers used.
    EXPECT_EQ(esito.testoLog,
              u"Reg. multipla [04  Fornitori-U0001:100,00/05  IVA-U0002:21,00/"
              u"06  Erario-U0003:121,00/01  Cassa-U0004:50,00/"
              u"01  Cassa-U0005:71,00/] {PN=1000-1004}"_s);
}

TEST_F(RegMultiplaTest, NumbersShownWhenAskedAndNoSuffixWithReferenceOnly)
{
    // VisProgressivoOk turns the confirmation into the number-range message.
    base::impostazioni().VisProgressivoOk = true;
    DatiRegMultipla d = documento();
    // soloRiferimento drops the operation type and the row suffixes, so every movement reads "Rif.
    // 12".
    d.soloRiferimento = true;
    d.tipoOperazione.clear();
    (void)RegistraRegMultipla(d, 2024, true);
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Registrazioni di Prima Nota effettuate dal 1000 al 1004"_s});
    EXPECT_EQ(mese(u"04"_s), formatMovement(marzo15, 100, u"Rif. 12"_s, u"U0001"_s, 1000));
    EXPECT_EQ(mese(u"08"_s), formatMovement(marzo20, 71, u"Rif. 12"_s, u"UPF01"_s, 1004));
    // Without "Tipo Operazione" the lists stay as they were.
    EXPECT_FALSE(QFile::exists(NomeFileTabPN(-1)));
    EXPECT_FALSE(QFile::exists(NomeFileTabPN(2024)));
}

TEST_F(RegMultiplaTest, TransferAfterInitialiseNeedsCodesThenPostsTwoLines)
{
    DatiRegMultipla d;
    d.tipo = TipoVersamenti;
    d.data = QDate(2024, 5, 2);
    InizializzaRegMultipla(d, m_voci);
    // A transfer keeps only row A, from Cassa, and row E, to Banca. The initialised codes are
    // blank, so the check fails.
    ImpostaTipoRegMultipla(d);
    EXPECT_EQ(d.righe[RigaA].conto, u"01  Cassa"_s);
    EXPECT_EQ(d.righe[RigaE].conto, u"02  Banca"_s);
    for (const int i : {RigaB, RigaC, RigaD})
        EXPECT_FALSE(d.righe.at(std::size_t(i)).attiva);
    EXPECT_FALSE(ControllaRegMultipla(d));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Conti e/o codici movimento non definiti"_s});
    m_rec.clear();

    d.tipoOperazione = u"Versamento"_s;
    d.righe[RigaA].codice = u"U0001"_s;
    d.righe[RigaE].codice = u"E0001"_s;
    d.righe[RigaE].data = d.data;
    d.righe[RigaA].importo = u"300,00"_s;
    // With the total row off, the balance mirrors amount 1, which is 300,00.
    SaldoRegMultipla(d);
    ASSERT_TRUE(ControllaRegMultipla(d));
    (void)RegistraRegMultipla(d, 2023, false);
    const int chiave = base::ChiaveData(2, 5, 2024);
    EXPECT_EQ(readBytes(pn(u"M0500001.24"_s)),
              formatMovement(chiave, 300, u"Versamento (Imp)"_s, u"U0001"_s, 1000));
    EXPECT_EQ(readBytes(pn(u"M0500002.24"_s)),
              formatMovement(chiave, 300, u"Versamento (Saldo)"_s, u"E0001"_s, 1001));
    // The summary of the year box, not of the date; no model list without the tick.
    EXPECT_TRUE(QFile::exists(NomeFileTabPN(2023)));
    EXPECT_FALSE(QFile::exists(NomeFileTabPN(2024)));
    EXPECT_FALSE(QFile::exists(NomeFileTabPN(-1)));
}

TEST_F(RegMultiplaTest, RecordLoadsBackKeepingTheDatesAndTemplatesPerType)
{
    const DatiRegMultipla d = documento();
    DatiRegMultipla altro;
    altro.tipo = TipoAltro;
    altro.data = QDate(2025, 1, 1);
    altro.righe[RigaD].data = QDate(2025, 1, 2);
    // The type is taken from the record, but the form date and the row D date typed before loading
    // are kept.
    CaricaRecordRegMultipla(altro, RecordRegMultipla(d), m_voci);
    EXPECT_EQ(altro.tipo, TipoDocumenti);
    EXPECT_EQ(altro.data, QDate(2025, 1, 1));
    EXPECT_EQ(altro.righe[RigaD].data, QDate(2025, 1, 2));
    altro.data = d.data;
    for (const int i : {RigaD, RigaE})
        altro.righe.at(std::size_t(i)).data = d.righe.at(std::size_t(i)).data;
    // Once the dates are restored, the record matches, so every other field made the round trip.
    EXPECT_EQ(RecordRegMultipla(altro), RecordRegMultipla(d));

    // A template is kept per type; a blank one gives the standard settings.
    SalvaModelloRegMultipla(d);
    EXPECT_EQ(statoRegMultipla().TipoRegMultipla, TipoDocumenti);
    DatiRegMultipla nuovo;
    nuovo.tipo = TipoDocumenti;
    CaricaModelloRegMultipla(nuovo, m_voci);
    EXPECT_EQ(nuovo.tipoOperazione, u"Fattura acquisto"_s);
    // Contropartite has no saved template, so the standard settings apply: row A on Banca and row
    // C on Cassa, with no operation type.
    nuovo.tipo = TipoContropartite;
    CaricaModelloRegMultipla(nuovo, m_voci);
    EXPECT_TRUE(nuovo.tipoOperazione.isEmpty());
    EXPECT_EQ(nuovo.righe[RigaA].conto, u"02  Banca"_s);
    EXPECT_EQ(nuovo.righe[RigaC].conto, u"01  Cassa"_s);
}

TEST_F(RegMultiplaTest, Issue25_MonthLockedByAnotherWorkstationIsShownAsFailedAccount)
{
    // This process is workstation 1 and the server folder is the base folder, so both processes
    // share the lock records.
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    base::cartelle().CartellaServer = base::cartelle().CartellaBase;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    const QString bloccato = pn(u"M0300005.24"_s);
    // A child process, as workstation 2, locks the VAT account's March file and holds it while
    // this posting runs.
    testsupport::HeldChild altra([&] {
        base::impostazioni().NumPostazione = 2;
        return base::BloccaArchivio(bloccato);
    });
    ASSERT_TRUE(altra.ready());

    m_rec.answers = {2};  // "No" to retrying
    const EsitoRegMultipla esito = RegistraRegMultipla(documento(), 2024, true);
    // Only the VAT row fails; the other rows keep their numbers, so 1001 is left unused and row C
    // still gets 1002.
    EXPECT_EQ(esito.contiFalliti, u" \"  IVA\""_s);
    EXPECT_FALSE(QFile::exists(bloccato));
    EXPECT_EQ(mese(u"04"_s), formatMovement(marzo15, 100, nota + u" (Imp)"_s, u"U0001"_s, 1000));
    EXPECT_EQ(mese(u"06"_s), formatMovement(marzo15, 121, nota + u" (Tot)"_s, u"U0003"_s, 1002));
    const QStringList testi = m_rec.texts();
    ASSERT_EQ(testi.size(), 2);
    EXPECT_TRUE(testi.at(0).startsWith(u"Il conto 05 di Prima Nota risulta occupato"_s));
    EXPECT_EQ(testi.at(1), u"Errore: Registrazione non effettuata sui conti: \"  IVA\""_s);
    // The busy warning and the error naming the failed accounts replace the success message.
    EXPECT_FALSE(testi.contains(u"Registrazione effettuata"_s));
}

TEST_F(RegMultiplaTest, DocumentProposesTheVatRateOfTheSettings)
{
    // The rate 22 here replaces the 21 set by the fixture.
    base::impostazioni().AliquotaIvaDefault = 22;
    DatiRegMultipla d;
    d.tipo = TipoDocumenti;
    InizializzaRegMultipla(d, m_voci);
    EXPECT_EQ(d.percIva, u"22"_s);
    d.righe[RigaA].importo = u"1000"_s;
    RicalcolaImportiRegMultipla(d, true);
    EXPECT_EQ(d.righe[RigaB].importo, u"220,00"_s);
    // The typed "1000" is reformatted with a space as thousands separator and two decimals.
    EXPECT_EQ(d.righe[RigaC].importo, u"1 220,00"_s);
}

// Every recalculation proposes the total as deposit and balance, a typed deposit included;
// without the total, deposit and balance mirror amounts 1 and 2, for a document as well.
TEST_F(RegMultiplaTest, Issue89_TotalOrAmountsProposedAsDepositAndBalance)
{
    base::impostazioni().AliquotaIvaDefault = 22;
    // Both types must behave the same way, a document included.
    for (const int tipo : {int(TipoDocumenti), int(TipoContropartite)}) {
        SCOPED_TRACE(tipo);
        DatiRegMultipla d;
        d.tipo = tipo;
        InizializzaRegMultipla(d, m_voci);
        d.righe[RigaC].attiva = true;
        d.righe[RigaA].importo = u"1 000,00"_s;
        d.righe[RigaB].importo = u"220,00"_s;
        RicalcolaImportiRegMultipla(d, true);
        EXPECT_EQ(d.righe[RigaE].importo, u"1 220,00"_s);

        d.righe[RigaD].attiva = true;
        d.righe[RigaD].importo = u"220,00"_s;
        // The typed deposit 220,00 is overwritten by the total again.
        RicalcolaImportiRegMultipla(d, false);
        EXPECT_EQ(d.righe[RigaD].importo, u"1 220,00"_s);
        EXPECT_EQ(d.righe[RigaE].importo, u"1 220,00"_s);

        d.righe[RigaC].attiva = false;
        // With the total off, the deposit mirrors amount 1 and the balance mirrors amount 2.
        RicalcolaImportiRegMultipla(d, false);
        EXPECT_EQ(d.righe[RigaD].importo, u"1 000,00"_s);
        EXPECT_EQ(d.righe[RigaE].importo, u"220,00"_s);
    }
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(RegMultiplaTest, EveryProblemIsFoundBeforeAnythingIsWritten)
{
    const QString conti = u"Conti e/o codici movimento non definiti"_s;
    const QString numeri = u"Dati numerici errati"_s;
    struct Caso {
        const char* nome;
        std::function<void(DatiRegMultipla&)> cambia;
        QStringList problemi;
    };
    // Rows that are not ticked are skipped. Each kind of problem is listed once, accounts before
    // numbers, however many rows have it.
    const std::vector<Caso> casi = {
        {"complete", [](DatiRegMultipla&) {}, {}},
        {"code of the balance missing",
         [](DatiRegMultipla& d) { d.righe[RigaE].codice.clear(); },
         {conti}},
        {"account of the deposit missing",
         [](DatiRegMultipla& d) { d.righe[RigaD].conto.clear(); },
         {conti}},
        {"unticked line is not checked",
         [](DatiRegMultipla& d) {
             d.righe[RigaB].attiva = false;
             d.righe[RigaB].codice.clear();
             d.righe[RigaB].importo = u"x"_s;
         },
         {}},
        {"amount that is no number",
         [](DatiRegMultipla& d) { d.righe[RigaC].importo = u"12a"_s; },
         {numeri}},
        {"both, each once",
         [](DatiRegMultipla& d) {
             d.righe[RigaA].conto.clear();
             d.righe[RigaB].codice.clear();
             d.righe[RigaD].importo = u"?"_s;
         },
         {conti, numeri}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        DatiRegMultipla d = documento();
        c.cambia(d);
        EXPECT_EQ(ProblemiRegMultipla(d), c.problemi);
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error is not shown twice in 3 s
        EXPECT_EQ(ControllaRegMultipla(d), c.problemi.isEmpty());
        if (c.problemi.isEmpty())
            EXPECT_TRUE(m_rec.texts().isEmpty());
        else
            EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: "_s + c.problemi.join(u'\n')});
    }
    // No month file exists afterwards, so the checks wrote nothing.
    EXPECT_TRUE(
        QDir(base::cartelle().CartellaPrimaNota).entryList({u"M*"_s}, QDir::Files).isEmpty());
}
