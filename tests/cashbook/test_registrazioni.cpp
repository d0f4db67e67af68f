/*
 * Tests for appending journal movements to month files while keeping each account's yearly totals
 * file in step. They cover the four-line layout of a registration, what is refused, the counter
 * movements and document rows written by RegistraMovimento, and recovery after full disks, kills,
 * injected file faults and power cuts. RegistrazioniTest writes an account list, makes BS002
 * active for July 2020 and loads the counters, so each test can check that registrations to other
 * accounts leave the active account alone. RegistrazioniGuastiTest adds a month file and a totals
 * file for account 01, March 2024, with one movement of 7. Crashes, limits and held locks run in
 * child processes, so they do not reach the test process.
 */
#include "base/multiutente.h"
#include "cashbook/importo_file.h"
#include "cashbook/scheda.h"
#include "cassa_fixture.h"
#include "platform/file_faults.h"
#include "platform/file_lock.h"
#include "platform/power_loss.h"
#include "support/child_process.h"
#include "support/power_cut.h"

#include <csignal>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

// A document for RegistraMovimento to read. It reports a link only when link is set and the type
// is positive, gives a long or short reference text, and hands back the stored rows.
class FakeDocument final : public DocumentoPrimaNota {
public:
    bool LegamePrimaNota(int tipo) const override { return link && tipo > 0; }
    QString RifDocPrimaNota(bool secondaForma) const override
    {
        return secondaForma ? u" {Fatt. 12}"_s : u" {Fattura n. 12}"_s;
    }
    double FattoreScontiDoc() const override { return factor; }
    int numeroRighe() const override { return int(rows.size()); }
    // at() throws on an index outside the stored rows.
    RigaDocumentoPN rigaCalcolata(int i) override { return rows.at(std::size_t(i)); }

    bool link = false;
    double factor = 1;
    std::vector<RigaDocumentoPN> rows;
};

class RegistrazioniTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        // Codes and descriptions come in pairs. The file names in these tests carry the account's
        // number: CS001's March 2024 month file is M0300001.24, and SS003 is the single-sheet
        // account whose file is Msc00003.Unc.
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"SS003"_s, u"Cassa unica"_s,
                    u"CS004"_s, u"Fornitori"_s, u"CS005"_s, u"IVA"_s, u"CS006"_s, u"Sei"_s,
                    u"CS007"_s, u"Sette"_s, u"CS008"_s, u"Incassi / Pagamenti"_s});
        ImpostaContoAttivo(u"BS002"_s, u"Banca"_s);
        statoContoAttivo().MeseAttivo = 7;
        statoContoAttivo().AnnoAttivo = 2020;
        LoadNumProgrPNota(true);
        // The fake document is handed to the cash services, so RegistraMovimento reads the link,
        // the discount factor and the rows from m_doc.
        serviziCassa().documento = &m_doc;
    }

    void expectActiveAccountUntouched() const
    {
        // Registrations in these tests go to other accounts, so any change here means the append
        // touched the active account.
        EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"02"_s);
        EXPECT_EQ(statoContoAttivo().DesContoAttivo, u"Banca"_s);
        EXPECT_EQ(statoContoAttivo().TipContoAttivo, u'B');
        EXPECT_EQ(statoContoAttivo().MeseAttivo, 7);
    }

    /// The totals of the account and year as the file holds them.
    std::pair<SaldiMesi, SaldiMesi> totals(const QString& conto, int anno) const
    {
        // Zero-initialized so a failed parse leaves zeros rather than garbage; the ok check
        // reports the failure.
        SaldiMesi in{};
        SaldiMesi out{};
        // For conto "01" and 2024 the file read is SLD00001.24, and the pair comes back as
        // incoming then outgoing by month.
        EXPECT_TRUE(
            parseTotalsBytes(readBytes(pn(u"SLD000"_s + conto + u'.' +
                                          QString::number(anno % 100).rightJustified(2, u'0'))),
                             in, out)
                .ok);
        return {in, out};
    }

    FakeDocument m_doc;
};

}  // namespace

TEST_F(RegistrazioniTest, AppendWritesFourLinesAndAddsToTheTotals)
{
    // The note goes in trimmed and with its control character removed. The file gets four lines:
    // date key, amount in exponent form, note, and "code|progressive".
    ASSERT_TRUE(
        AccodaRegistrazione(15, 3, 2024, 1, 1234, u"U0012"_s, u"  Affitto\x02 "_s, 500, false));
    EXPECT_EQ(readBytes(pn(u"M0300001.24"_s)),
              QByteArray("1012120\r\n 5.00000000000000E+0002\r\nAffitto\r\nU0012|1234\r\n"));
    auto [in, out] = totals(u"01"_s, 2024);
    EXPECT_EQ(out[3], 500);
    EXPECT_EQ(in[3], 0);
    expectActiveAccountUntouched();
    // The global totals follow this append, unlike the value form tested at the end of the file.
    EXPECT_DOUBLE_EQ(statoSaldi().SaldiUscite[3], 500);

    ASSERT_TRUE(AccodaRegistrazione(16, 3, 2024, 1, 1235, u"e0001"_s, u"Incasso"_s, 20.5, false));
    std::tie(in, out) = totals(u"01"_s, 2024);
    EXPECT_EQ(in[3], 20.5);
    EXPECT_EQ(out[3], 500);
}

TEST_F(RegistrazioniTest, Issue8_AppendNeverTruncatesAnExistingMonth)
{
    const QString path = pn(u"M0300001.24"_s);
    const QByteArray before = formatMovement(1012106, 1, u"vecchio"_s, u"E0001"_s, 1);
    writeBytes(path, before);
    ASSERT_TRUE(AccodaRegistrazione(2, 3, 2024, 1, 2, u"E0001"_s, u"nuovo"_s, 2, false));
    // The old bytes stay in place and the new movement follows them; the date key differs from the
    // old one only because the day differs.
    EXPECT_EQ(readBytes(path), before + formatMovement(1012107, 2, u"nuovo"_s, u"E0001"_s, 2));

    // A month file that cannot be opened for appending is left alone.
    base::cartelle().CartellaPrimaNota = base::cartelle().CartellaBase + u"manca/"_s;
    EXPECT_FALSE(AccodaRegistrazione(2, 3, 2024, 1, 3, u"E0001"_s, u"x"_s, 2, false));
    expectActiveAccountUntouched();
}

TEST_F(RegistrazioniTest, WhatIsNotAppended)
{
    struct Case {
        const char* name;
        int conto;
        QString code;
        QString note;
        double amount;
    };
    // The third case's amount, 0.0000001, counts as zero; with a blank code and note there is
    // nothing to record. Account 42 is not in the written list.
    const std::vector<Case> cases = {
        {"account zero", 0, u"E0001"_s, u"x"_s, 1},
        {"negative account", -1, u"E0001"_s, u"x"_s, 1},
        {"blank code and note with zero amount", 1, u" "_s, u"\t"_s, 0.0000001},
        {"account not in the list", 42, u"E0001"_s, u"x"_s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(AccodaRegistrazione(1, 3, 2024, c.conto, 1, c.code, c.note, c.amount, false));
        expectActiveAccountUntouched();
    }
    // No refused case may leave even an empty file behind.
    EXPECT_TRUE(QDir(base::cartelle().CartellaPrimaNota).entryList(QDir::Files).isEmpty());

    // A blank code and annotation with an amount is written.
    EXPECT_TRUE(AccodaRegistrazione(1, 3, 2024, 1, 9, QString(), QString(), 3, false));
    // A written registration with a blank code and note keeps an empty note line and a code line
    // of only "|9".
    EXPECT_EQ(readBytes(pn(u"M0300001.24"_s)),
              QByteArray("1012106\r\n 3.00000000000000E+0000\r\n\r\n|9\r\n"));
}

TEST_F(RegistrazioniTest, SingleSheetAccountsHaveNoTotals)
{
    ASSERT_TRUE(AccodaRegistrazione(1, 3, 2024, 3, 5, u"U0001"_s, u"x"_s, 4, false));
    EXPECT_TRUE(QFile::exists(pn(u"Msc00003.Unc"_s)));
    EXPECT_FALSE(QFile::exists(pn(u"SLD00003.24"_s)));
}

// In multi-user mode, workstation 0 can take no lock, so the month file must not even be created.
TEST_F(RegistrazioniTest, RefusedLockWritesNothing)
{
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 0;  // no workstation: no lock can be taken
    EXPECT_FALSE(AccodaRegistrazione(1, 3, 2024, 1, 5, u"U0001"_s, u"x"_s, 4, false));
    EXPECT_FALSE(QFile::exists(pn(u"M0300001.24"_s)));
    expectActiveAccountUntouched();
}

TEST_F(RegistrazioniTest, TotalsFileLockIsReleasedAfterTheAppend)
{
    ASSERT_TRUE(AccodaRegistrazione(1, 3, 2024, 1, 5, u"U0001"_s, u"x"_s, 4, false));
    EXPECT_FALSE(QFile::exists(pn(u"SLD00001.24.lck"_s)));
    // A new lock on the same totals file succeeding shows that nothing still holds it.
    SaldiLock again(pn(u"SLD00001.24"_s));
    EXPECT_TRUE(again.locked());
}

TEST_F(RegistrazioniTest, MovementAndCounterMovementShareOneProgressive)
{
    QString suffisso = u"vecchio"_s;
    // The counter movement goes to account 08 with code EIF01 and the note extended by the
    // returned suffix. The old text in suffisso is replaced, not added to.
    EXPECT_TRUE(RegistraMovimento(10, 5, 2024, 2, u"E0003"_s, u"Fattura"_s, u"Banca"_s, 150, true,
                                  true, false, false, false, 0, suffisso));
    EXPECT_EQ(suffisso, u" su Banca"_s);
    EXPECT_EQ(readBytes(pn(u"M0500002.24"_s)),
              formatMovement(1012185, 150, u"Fattura"_s, u"E0003"_s, 1000));
    EXPECT_EQ(readBytes(pn(u"M0500008.24"_s)),
              formatMovement(1012185, 150, u"Fattura su Banca"_s, u"EIF01"_s, 1000));
    EXPECT_EQ(totals(u"02"_s, 2024).first[5], 150);
    EXPECT_EQ(totals(u"08"_s, 2024).first[5], 150);
    // Both movements share progressive 1000, taken from the first counter, which alone advances.
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("1001\r\n1000\r\n"));
    expectActiveAccountUntouched();
    EXPECT_TRUE(statoRegistrazioni().ElencoContiFalliti.isEmpty());
}

TEST_F(RegistrazioniTest, CounterMovementCodesAndSuffix)
{
    struct Case {
        const char* name;
        QString setting;
        bool receipt;
        bool noSuffix;
        QByteArray code;
        QString suffix;
    };
    // The setting is cut to five characters before trimming and upper-casing, so " upf0123"
    // becomes " upf0" and then "UPF0". An empty setting keeps the movement's code. "conto" gives E
    // plus the account number for a receipt. The suffix reads " da" for a payment and " su" for a
    // receipt.
    const std::vector<Case> cases = {
        {"payment", u"UPF01"_s, false, false, "UPF01", u" da Fornitori"_s},
        {"code cut and upper-cased", u" upf0123"_s, false, false, "UPF0", u" da Fornitori"_s},
        {"empty takes the movement's code", QString(), false, false, "U0007", u" da Fornitori"_s},
        {"CONTO gives the account number", u"conto"_s, true, false, "E0004", u" su Fornitori"_s},
        {"no suffix", u"EIF01"_s, true, true, "EIF01", QString()},
    };
    int day = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (c.receipt ? base::impostazioni().CodMovIncassi : base::impostazioni().CodMovPagamenti) =
            c.setting;
        QString suffisso;
        ASSERT_TRUE(RegistraMovimento(day, 6, 2024, 4, u"U0007"_s, u"Pag"_s, u"Fornitori"_s, 9,
                                      true, c.receipt, c.noSuffix, false, false, 0, suffisso));
        EXPECT_EQ(suffisso, c.suffix);
        // The movement list is cleared before the read, so back() is the movement just written to
        // account 08's June file.
        statoMovimenti() = {};
        ASSERT_FALSE(LeggiFileMese(pn(u"M0600008.24"_s), true).partial());
        const TMovPrimaNota& m = statoMovimenti().ListaMovimenti.back();
        EXPECT_EQ(m.code.toLatin1(), c.code);
        EXPECT_EQ(m.annotation, u"Pag"_s + c.suffix);
        ++day;
    }
}

TEST_F(RegistrazioniTest, AccountTakenFromTheAccountText)
{
    QString suffisso;
    base::impostazioni().RegIncassiPagamentiOk = false;
    // Account 0 makes the account come from the text's leading number, here 04. With
    // RegIncassiPagamentiOk off, no counter movement goes to account 08.
    EXPECT_TRUE(RegistraMovimento(1, 2, 2024, 0, u"U0001"_s, u"x"_s, u" 04 Fornitori"_s, 3, true,
                                  false, false, false, false, 0, suffisso));
    EXPECT_TRUE(QFile::exists(pn(u"M0200004.24"_s)));
    EXPECT_FALSE(QFile::exists(pn(u"M0200008.24"_s)));

    // Without a text after the number the description comes from the account list.
    EXPECT_FALSE(RegistraMovimento(1, 2, 2024, 0, u"U0001"_s, u"x"_s, u"42"_s, 3, false, false,
                                   false, false, false, 0, suffisso));
    // 42 is not in the list, so it cannot be described; its text in quotes is added to the
    // failed-account list.
    EXPECT_EQ(statoRegistrazioni().ElencoContiFalliti, u" \"42\""_s);

    EXPECT_FALSE(RegistraMovimento(1, 2, 2024, 0, u"U0001"_s, u"x"_s, u"ab Conto"_s, 3, false,
                                   false, false, false, false, 0, suffisso));
    // A text that does not start with a number is reported, and nothing is written.
    EXPECT_TRUE(m_rec.texts().contains(u"Errore: Valore numerico errato (ab )"_s));
}

TEST_F(RegistrazioniTest, ZeroAmountWarningAndMissingCounterAccount)
{
    base::impostazioni().ContoIncassiPagamenti = 0;
    QString suffisso;
    // The zero amount is still written after a warning. With counter account 0, the counter
    // movement is skipped with a message, and the failed-account list stays empty.
    EXPECT_TRUE(RegistraMovimento(1, 2, 2024, 1, u"X0001"_s, u"nota"_s, u"Cassa"_s, 0, true, true,
                                  false, true, false, 0, suffisso));
    const QStringList texts = m_rec.texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0], u"Attenzione. Reg. con importo = 0 su \"Cassa\""_s);
    EXPECT_TRUE(texts[1].contains(u"Conto \"Incassi / Pagamenti\" non definito"_s));
    EXPECT_TRUE(statoRegistrazioni().ElencoContiFalliti.isEmpty());
    // Only the main account's month file is created.
    EXPECT_EQ(QDir(base::cartelle().CartellaPrimaNota).entryList({u"M*"_s}, QDir::Files),
              QStringList{u"M0200001.24"_s});
}

TEST_F(RegistrazioniTest, FailedCounterMovementIsListed)
{
    base::impostazioni().ContoIncassiPagamenti = 9;  // not in the account list
    QString suffisso;
    // The main movement succeeds, so the call returns true even though the counter account 9 could
    // not be written; 9 goes to the failed-account list.
    EXPECT_TRUE(RegistraMovimento(1, 2, 2024, 1, u"U0001"_s, u"x"_s, u"Cassa"_s, 5, true, false,
                                  false, false, false, 0, suffisso));
    EXPECT_EQ(statoRegistrazioni().ElencoContiFalliti, u" \"9\""_s);
}

TEST_F(RegistrazioniTest, DocumentReferenceIsAppendedWhenLinked)
{
    m_doc.link = true;
    QString suffisso;
    base::impostazioni().RegIncassiPagamentiOk = false;
    // The last integer picks the reference: 2 gives the short form, 1 the long one, and 0 none.
    ASSERT_TRUE(RegistraMovimento(1, 2, 2024, 1, u"E0001"_s, u"Incasso"_s, u"Cassa"_s, 5, false,
                                  true, false, false, false, 2, suffisso));
    ASSERT_TRUE(RegistraMovimento(2, 2, 2024, 1, u"E0001"_s, u"Incasso"_s, u"Cassa"_s, 5, false,
                                  true, false, false, false, 1, suffisso));
    ASSERT_TRUE(RegistraMovimento(3, 2, 2024, 1, u"E0001"_s, u"Incasso"_s, u"Cassa"_s, 5, false,
                                  true, false, false, false, 0, suffisso));
    (void)LeggiFileMese(pn(u"M0200001.24"_s), true);
    const auto& l = statoMovimenti().ListaMovimenti;
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].annotation, u"Incasso {Fatt. 12}"_s);
    EXPECT_EQ(l[1].annotation, u"Incasso {Fattura n. 12}"_s);
    EXPECT_EQ(l[2].annotation, u"Incasso"_s);
}

TEST_F(RegistrazioniTest, DocumentRowsOneLinePerRowWithTheFullAmountInTheTotals)
{
    impostazioniCassa().RegRigheDocOk = true;
    impostazioniCassa().TipoCategoriaRighe = 2;
    impostazioniCassa().ColonnaEtichettaRighe = 3;
    serviziCassa().testoVoceCategoria = [](int lista, int voce) -> QString {
        if (lista == 3 && voce == 1)
            return u"Materiali [e12]"_s;
        if (lista == 3 && voce == 2)
            return u"Senza codice"_s;
        return QString::number(voce);
    };
    m_doc.factor = 0.5;
    RigaDocumentoPN r1;
    r1.CodProd1 = 1;
    r1.Importo3 = 100;
    r1.colonne[2] = u"Lotto 7"_s;
    RigaDocumentoPN r2;
    r2.CodProd1 = 2;
    r2.Importo3 = 40;
    RigaDocumentoPN zero;
    zero.Importo3 = 0.0000001;
    // The near-zero row between the two is expected to produce no line.
    m_doc.rows = {r1, zero, r2};

    base::impostazioni().RegIncassiPagamentiOk = false;
    QString suffisso;
    ASSERT_TRUE(RegistraMovimento(4, 2, 2024, 1, u"EIF01"_s, u"Fattura"_s, u"Cassa"_s, -1000, false,
                                  true, false, false, true, 0, suffisso));
    // Each row is its amount times the factor, with the movement's sign: 100 × 0.5 gives -50 and
    // 40 × 0.5 gives -20. Setting 3 reads colonne[2] as the "<Lotto 7>" label, and both lines
    // share progressive 1000.
    EXPECT_EQ(readBytes(pn(u"M0200001.24"_s)),
              formatMovement(1012074, -50, u"<Lotto 7> Fattura"_s, u"EIE12"_s, 1000) +
                  formatMovement(1012074, -20, u"Fattura"_s, u"EIF01"_s, 1000));
    // The totals take the full -1000, not the rows' sum of -70.
    EXPECT_EQ(totals(u"01"_s, 2024).first[2], -1000);

    // The rows flag needs the setting on.
    impostazioniCassa().RegRigheDocOk = false;
    ASSERT_TRUE(RegistraMovimento(5, 2, 2024, 6, u"EIF01"_s, u"Fattura"_s, u"Sei"_s, 70, false,
                                  true, false, false, true, 0, suffisso));
    // With the setting off, the rows flag is ignored: one line of 70 with the next progressive,
    // 1001.
    EXPECT_EQ(readBytes(pn(u"M0200006.24"_s)),
              formatMovement(1012075, 70, u"Fattura"_s, u"EIF01"_s, 1001));
}

TEST_F(RegistrazioniTest, MultiUserAppendReleasesTheMonthLock)
{
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    base::cartelle().CartellaServer = base::cartelle().CartellaBase;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    ASSERT_TRUE(AccodaRegistrazione(1, 3, 2024, 1, 5, u"U0001"_s, u"x"_s, 4, false));

    base::impostazioni().NumPostazione = 2;
    // A second workstation taking the month file's lock shows that the first one let it go.
    EXPECT_TRUE(base::BloccaArchivio(pn(u"M0300001.24"_s)));
}

// A month file whose last line has no line end (edited by hand, or cut by a crash) must not
// have the new movement glued to its code line.
TEST_F(RegistrazioniTest, AppendAfterALastLineWithoutLineEndKeepsBothMovements)
{
    const QString path = pn(u"M0300001.24"_s);
    QByteArray before = formatMovement(1012106, 1, u"vecchio"_s, u"E0001"_s, 1);
    // Removing the final CRLF leaves a last line with no end; the loop then tries that file, and
    // the same file with a lone CR.
    before.chop(2);
    for (const QByteArray& file : {before, before + "\r"}) {
        SCOPED_TRACE(file.right(3).toStdString());
        writeBytes(path, file);
        ASSERT_TRUE(AccodaRegistrazione(2, 3, 2024, 1, 2, u"E0001"_s, u"nuovo"_s, 2, false));
        const ReadOutcome r = LeggiFileMese(path, true);
        EXPECT_FALSE(r.partial());
        ASSERT_EQ(statoMovimenti().ListaMovimenti.size(), 2u);
        // The old movement's progressive 1 survives, which shows the new date key did not glue
        // onto its code line.
        EXPECT_EQ(statoMovimenti().ListaMovimenti[0].progressive, 1);
        EXPECT_EQ(statoMovimenti().ListaMovimenti[1].dateKey, 1012107);
        EXPECT_EQ(statoMovimenti().ListaMovimenti[1].annotation, u"nuovo"_s);
        EXPECT_EQ(statoMovimenti().ListaMovimenti[1].progressive, 2);
    }
}

namespace {

/// The month and totals files of account 01 for March 2024, with one movement each.
class RegistrazioniGuastiTest : public RegistrazioniTest {
protected:
    void SetUp() override
    {
        RegistrazioniTest::SetUp();
        m_mese = pn(u"M0300001.24"_s);
        m_saldi = pn(u"SLD00001.24"_s);
        m_meseVecchio = formatMovement(1012106, 7, u"vecchio"_s, u"U0001"_s, 1);
        SaldiMesi uscite{};
        uscite[3] = 7;
        m_saldiVecchi = formatTotalsFile({}, uscite);
        writeBytes(m_mese, m_meseVecchio);
        writeBytes(m_saldi, m_saldiVecchi);
        // No waiting, so a held totals lock leads straight to the question.
        statoSaldi().lockWaitMs = 0;
    }

    // Always account 01, 15 March 2024, code U0012. Its amount goes to outgoing, so the default
    // takes month 3 from 7 to 507.
    bool accoda(double importo = 500)
    {
        return AccodaRegistrazione(15, 3, 2024, 1, 1234, u"U0012"_s, u"Affitto"_s, importo, false);
    }

    void expectFilesUntouched() const
    {
        EXPECT_EQ(readBytes(m_mese), m_meseVecchio);
        EXPECT_EQ(readBytes(m_saldi), m_saldiVecchi);
        // The .ric mark and the .lck lock file must not survive a failed or refused registration
        // either.
        EXPECT_FALSE(QFile::exists(m_saldi + u".ric"_s));
        EXPECT_FALSE(QFile::exists(m_saldi + u".lck"_s));
    }

    QStringList questions() const
    {
        QStringList q;
        for (const base::RecordingPresenter::Entry& e : m_rec.entries)
            if (e.kind == base::RecordingPresenter::Kind::Question)
                q << e.text;
        return q;
    }

    QString m_mese;
    QString m_saldi;
    QByteArray m_meseVecchio;
    QByteArray m_saldiVecchi;
};

/// Answers like the recorder, and runs a step before answering (the other workstation
/// lets go while the user reads the question).
class StepPresenter : public base::RecordingPresenter {
public:
    // step lets a test change the world, here by killing the lock holder, between the question
    // being shown and its answer.
    int ask(const QString& title, const QString& text, bool showAll, bool showCancel,
            bool* dontShowAgain) override
    {
        if (step)
            step();
        return RecordingPresenter::ask(title, text, showAll, showCancel, dontShowAgain);
    }
    std::function<void()> step;
};

}  // namespace

TEST_F(RegistrazioniGuastiTest, Issue18_FullDiskAppendFailsIsShownAndLeavesBothFiles)
{
    // The child runs the append under a limit of the old month file's size plus 20 bytes, so the
    // new movement cannot fit. The exit code carries the result and report carries the messages.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            const bool ok = accoda();
            report = m_rec.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        rlim_t(m_meseVecchio.size() + 20));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0) << "the append answered ok";
    EXPECT_TRUE(QString::fromUtf8(out.report)
                    .startsWith(u"Errore: Registrazione non salvata nel file "_s + m_mese))
        << out.report.toStdString();
    // A failed append must leave the old month and totals bytes, with no mark and no lock file.
    expectFilesUntouched();

    // With room again the same registration goes in whole.
    ASSERT_TRUE(accoda());
    EXPECT_EQ(readBytes(m_mese),
              m_meseVecchio + formatMovement(1012120, 500, u"Affitto"_s, u"U0012"_s, 1234));
    // 7 already saved plus 500 gives 507.
    EXPECT_EQ(totals(u"01"_s, 2024).second[3], 507);
}

TEST_F(RegistrazioniGuastiTest, Issue18_KillBetweenMonthAndTotalsIsMendedAtTheNextRead)
{
    const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray&) {
        // The hook fires after the month file is written and before the totals, and the kill stops
        // the process right there.
        statoSaldi().betweenMonthAndTotals = [] { std::raise(SIGKILL); };
        return accoda() ? 1 : 0;
    });
    ASSERT_EQ(out.signal, SIGKILL);
    // The movement is in the month file, the totals are behind and marked.
    EXPECT_EQ(readBytes(m_mese),
              m_meseVecchio + formatMovement(1012120, 500, u"Affitto"_s, u"U0012"_s, 1234));
    EXPECT_EQ(readBytes(m_saldi), m_saldiVecchi);
    // The .ric mark is what tells the next read that the totals need rebuilding from the month
    // files.
    EXPECT_TRUE(QFile::exists(m_saldi + u".ric"_s));

    // The killed process's lock file is no obstacle (no wait, no question), and the next
    // open of the account reads totals that agree with the month files.
    ASSERT_TRUE(LeggiSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(statoSaldi().SaldiUscite[3], 507);
    EXPECT_EQ(totals(u"01"_s, 2024).second[3], 507);
    EXPECT_FALSE(QFile::exists(m_saldi + u".ric"_s));
    EXPECT_FALSE(QFile::exists(m_saldi + u".lck"_s));
    EXPECT_TRUE(questions().isEmpty());

    // A registration after the kill adds to the mended totals.
    ASSERT_TRUE(accoda(3));
    EXPECT_EQ(totals(u"01"_s, 2024).second[3], 510);
}

TEST_F(RegistrazioniGuastiTest, EveryFailingFileStepLeavesTheOldMonthOrTheNewAndSaysSo)
{
    const QByteArray meseNuovo =
        m_meseVecchio + formatMovement(1012120, 500, u"Affitto"_s, u"U0012"_s, 1234);
    // Each pass makes a later file step fail, counted by passo. Exit code bit 1 means the append
    // succeeded and bit 2 means a fault was injected; the loop ends at the first pass whose append
    // ran with no fault. The bound of 40 stops the loop if that never happens.
    for (int passo = 1;; ++passo) {
        SCOPED_TRACE(passo);
        ASSERT_LT(passo, 40);
        writeBytes(m_mese, m_meseVecchio);
        writeBytes(m_saldi, m_saldiVecchi);
        QFile::remove(m_saldi + u".ric"_s);
        const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
            platform::injectFileFault(passo);
            const bool ok = accoda();
            report = m_rec.texts().join(u'\n').toUtf8();
            return (ok ? 1 : 0) + (platform::fileFaultHappened() ? 2 : 0);
        });
        ASSERT_TRUE(out.exited);
        const QByteArray mese = readBytes(m_mese);
        ASSERT_TRUE(mese == m_meseVecchio || mese == meseNuovo);
        const bool segnato = QFile::exists(m_saldi + u".ric"_s);
        // Whatever the step, the next read gives totals that agree with the month file.
        ASSERT_TRUE(LeggiSaldi(u"01"_s, 2024).ok);
        // Rebuilt totals must match the month file: 507 with the new movement, 7 without.
        EXPECT_EQ(statoSaldi().SaldiUscite[3], mese == meseNuovo ? 507 : 7);
        if (out.exitCode == 1) {
            EXPECT_EQ(mese, meseNuovo);
            break;
        }
        if (out.exitCode == 3) {
            // The registration is in; only the totals save failed, and its mark has the
            // next read rebuild them.
            EXPECT_EQ(mese, meseNuovo);
            EXPECT_TRUE(segnato);
            continue;
        }
        // The step failed and the user was told.
        EXPECT_EQ(out.exitCode, 2) << out.report.toStdString();
        EXPECT_FALSE(out.report.isEmpty());
    }
}

// Issue 79: a power cut during a registration could leave its four lines torn at the end of
// the month file, which every later read then found damaged. Now a cut anywhere in a
// registration or in a save of a whole month leaves the month file old or new once the
// account is opened again (its totals agreeing with it), and new once the save returned;
// so for a single sheet, which has no totals.
TEST_F(RegistrazioniGuastiTest, Issue79_APowerCutLeavesTheMonthFileOldOrNewAndItsTotalsAgreeing)
{
    // Old files long enough for the new movements to cross the disk's 512-byte blocks.
    const QString lunga = u"Affitto "_s + QString(200, u'x');
    QByteArray vecchio;
    for (int i = 0; i < 9; ++i)
        vecchio +=
            formatMovement(1012106, 1, u"vecchio "_s + QString::number(i), u"U0001"_s, i + 1);
    m_meseVecchio = vecchio;
    writeBytes(m_mese, m_meseVecchio);
    SaldiMesi usciteVecchie{};
    usciteVecchie[3] = 9;
    writeBytes(m_saldi, formatTotalsFile({}, usciteVecchie));
    const QByteArray meseNuovo =
        m_meseVecchio + formatMovement(1012120, 500, lunga, u"U0012"_s, 1234);
    const QByteArray meseRiscritto = formatMovement(1012110, 20, u"riscritto"_s, u"U0001"_s, 1);
    const QString unica = pn(u"Msc00003.Unc"_s);
    const QByteArray unicaVecchia = vecchio;
    writeBytes(unica, unicaVecchia);
    const QByteArray unicaNuova =
        unicaVecchia + formatMovement(1012120, 9, lunga, u"E0001"_s, 1235);
    // The account value needed by updateMonthWithTotals, which replaces account 01's March file
    // with a single movement of 20.
    const Conto c = contoDaCodice(CodiceContoN(1), u"Cassa"_s);
    // Watches the test folder while the three operations run; note() marks the point each one has
    // returned.
    platform::PowerLoss corrente({m_dir.path()});
    ASSERT_TRUE(AccodaRegistrazione(15, 3, 2024, 1, 1234, u"U0012"_s, lunga, 500, false));
    corrente.note(u"registrata"_s);
    ASSERT_TRUE(AccodaRegistrazione(15, 3, 2024, 3, 1235, u"E0001"_s, lunga, 9, false));
    corrente.note(u"unica"_s);
    ASSERT_TRUE(updateMonthWithTotals(c, 2024,
                                      [&] { return writeMonthFile(m_mese, meseRiscritto); },
                                      {3, 0, 20, false})
                    .meseCambiato);
    corrente.note(u"riscritta"_s);
    corrente.stop();
    // The check runs once for each disk state the recorder produces. It gets the notes taken
    // before the cut, and returns an empty string to accept the disk or a reason to reject it.
    const int dischi =
        testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut& d) {
            // The account opened again: its totals read, then its month.
            if (!LeggiSaldi(u"01"_s, 2024).ok)
                return u"totals not read"_s;
            const double uscite = statoSaldi().SaldiUscite[3];
            const QByteArray mese = readBytes(m_mese);
            if (LeggiFileMese(m_mese, true).partial())
                return u"month file damaged"_s;
            // Three acceptable contents: 0 is the nine old movements, 1 is those plus the
            // registration, and 2 is the rewritten month.
            const int stato = mese == m_meseVecchio   ? 0
                              : mese == meseNuovo     ? 1
                              : mese == meseRiscritto ? 2
                                                      : -1;
            if (stato < 0)
                return u"month file neither old nor new"_s;
            // Totals expected for each state: nine movements of 1 give 9, adding the 500 gives
            // 509, and the rewritten month gives 20.
            if (uscite != (stato == 0 ? 9 : stato == 1 ? 509 : 20))
                return u"totals "_s + QString::number(uscite) + u" for month "_s +
                       QString::number(stato);
            // Once a save had returned before the cut, its result must survive.
            if (d.notes.contains(u"registrata"_s) && stato == 0)
                return u"the registration is lost"_s;
            if (d.notes.contains(u"riscritta"_s) && stato != 2)
                return u"the saved month is lost"_s;
            // The single sheet opened again.
            if (!caricaMeseScheda({contoDaCodice(CodiceContoN(3), u"Cassa unica"_s), 0, 2024}).ok)
                return u"single sheet not opened"_s;
            const QByteArray u = readBytes(unica);
            if (LeggiFileMese(unica, true).partial() || (u != unicaVecchia && u != unicaNuova))
                return u"single sheet neither old nor new"_s;
            if (d.notes.contains(u"unica"_s) && u != unicaNuova)
                return u"the single sheet's registration is lost"_s;
            return QString();
        });
    RecordProperty("dischi", dischi);
    // The count recorded as dischi must exceed 15, so the check ran over a fair number of cut
    // points.
    EXPECT_GT(dischi, 15);
}

TEST_F(RegistrazioniGuastiTest, Issue18_MarkFoundByTheNextRegistrationIsMendedFirst)
{
    // A kill left a movement of 40 without its totals.
    writeBytes(m_mese, m_meseVecchio + formatMovement(1012107, 40, u"perso"_s, u"E0001"_s, 2));
    // An empty .ric file is enough to mark the totals as needing a rebuild.
    writeBytes(m_saldi + u".ric"_s, {});
    ASSERT_TRUE(accoda());
    const auto [in, out] = totals(u"01"_s, 2024);
    // The mark is mended before the append: the lost 40 goes to incoming, and outgoing ends at 7 +
    // 500.
    EXPECT_EQ(in[3], 40);
    EXPECT_EQ(out[3], 507);
    EXPECT_FALSE(QFile::exists(m_saldi + u".ric"_s));
}

TEST_F(RegistrazioniGuastiTest, Issue18_MarkThatCannotBeMendedYetOutlivesLaterRegistrations)
{
    // A kill left a movement of 40 without its totals, and another month of the year is
    // damaged, so the totals cannot be rebuilt yet.
    writeBytes(m_mese, m_meseVecchio + formatMovement(1012107, 40, u"perso"_s, u"E0001"_s, 2));
    writeBytes(m_saldi + u".ric"_s, {});
    const QString guasto = pn(u"M0500001.24"_s);
    // The second line is not a number, so May's file cannot be read and the year's totals cannot
    // be rebuilt.
    writeBytes(guasto, "1012181\r\nmolti\r\nx\r\nE1|1\r\n");
    ASSERT_TRUE(accoda());
    // The registration still adds its 500 to the saved totals, while the mark stays for a later
    // rebuild.
    EXPECT_EQ(totals(u"01"_s, 2024).second[3], 507);
    EXPECT_TRUE(QFile::exists(m_saldi + u".ric"_s));

    // Once the damaged month is mended, the next read brings in the lost movement.
    writeBytes(guasto, formatMovement(1012181, 9, u"x"_s, u"E0001"_s, 1));
    ASSERT_TRUE(LeggiSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(statoSaldi().SaldiEntrate[3], 40);
    EXPECT_EQ(statoSaldi().SaldiUscite[3], 507);
    // The rebuild takes in every month, including the 9 of the mended May file.
    EXPECT_EQ(statoSaldi().SaldiEntrate[5], 9);
    EXPECT_FALSE(QFile::exists(m_saldi + u".ric"_s));
}

TEST_F(RegistrazioniGuastiTest, Issue18_TotalsLockHeldElsewhereAsksAndCancelChangesNothing)
{
    testsupport::HeldChild other([&] {
        auto* lock = new platform::FileLock(m_saldi + u".lck"_s);
        // The child keeps the totals lock under workstation "2" until it is killed.
        return lock->tryLock(0, "2") == platform::FileLock::Outcome::Taken;
    });
    ASSERT_TRUE(other.ready());

    // The answer 2 cancels; the message names the holding workstation and says no file was
    // changed.
    m_rec.answers = {2};
    EXPECT_FALSE(accoda());
    EXPECT_EQ(
        m_rec.texts(),
        (QStringList{
            u"L'Archivio Prima Nota Contabile risulta occupato dalla postazione N° 2. Riprovare"_s,
            u"Attenzione: Operazione annullata: nessun file modificato"_s}));
    EXPECT_EQ(readBytes(m_mese), m_meseVecchio);
    EXPECT_EQ(readBytes(m_saldi), m_saldiVecchi);
    expectActiveAccountUntouched();

    // "Si" retries: once the other workstation has let go, the registration goes in.
    StepPresenter retry;
    // The answer 1 retries. The step kills the holder just before that answer, so the retry finds
    // the lock free and the question appears only once.
    retry.answers = {1};
    retry.step = [&] { other.kill(); };
    // While in scope, retry takes the place of the fixture's recorder, which is why its own texts
    // are counted.
    const base::ScopedPresenter guard(&retry);
    ASSERT_TRUE(accoda());
    EXPECT_EQ(retry.texts().size(), 1);
    EXPECT_EQ(totals(u"01"_s, 2024).second[3], 507);
}

TEST_F(RegistrazioniGuastiTest, Issue18_LockFileThatCannotBeCreatedRefusesTheRegistration)
{
    // A lock file cannot be created where a folder already stands.
    ASSERT_TRUE(QDir().mkpath(m_saldi + u".lck"_s));  // a folder where the lock file goes
    EXPECT_FALSE(accoda());
    const QStringList texts = m_rec.texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(u"Errore: Impossibile creare il file di blocco "_s));
    EXPECT_TRUE(texts[0].endsWith(u". Operazione annullata: nessun file modificato"_s));
    EXPECT_EQ(readBytes(m_mese), m_meseVecchio);
    EXPECT_EQ(readBytes(m_saldi), m_saldiVecchi);
}

// The value form appends to the account it is given and returns its totals; neither the
// active account nor the global totals are touched.
TEST_F(RegistrazioniTest, ValueFormAppendsToTheGivenAccountAndReturnsItsTotals)
{
    statoSaldi().SaldiUscite.fill(3);
    const EsitoRegistrazione e =
        accodaRegistrazione(contoDaCodice(u"CS001"_s, u"Cassa"_s), 15, 3, 2024, 1234, u"U0012"_s,
                            u"Affitto"_s, 500, false);
    ASSERT_TRUE(e.scritto);
    EXPECT_EQ(readBytes(pn(u"M0300001.24"_s)),
              formatMovement(1012120, 500, u"Affitto"_s, u"U0012"_s, 1234));
    // The returned totals are the account's year after the append; with no earlier movement on 01,
    // that is 500 outgoing.
    EXPECT_EQ(e.saldi.uscite[3], 500);
    EXPECT_EQ(e.saldi.entrate[3], 0);
    EXPECT_EQ(totals(u"01"_s, 2024).second[3], 500);
    EXPECT_EQ(statoSaldi().SaldiUscite[3], 3);
    expectActiveAccountUntouched();

    EXPECT_FALSE(
        accodaRegistrazione(Conto(), 15, 3, 2024, 1, u"U0012"_s, u"x"_s, 1, false).scritto);
    const EsitoRegistrazione unica = accodaRegistrazione(
        contoDaCodice(u"SS003"_s, u"Cassa unica"_s), 15, 3, 2024, 1, u"E0001"_s, u"y"_s, 2, false);
    EXPECT_TRUE(unica.scritto);
    // A single-sheet account writes its file but returns zero totals and creates no totals file.
    EXPECT_EQ(unica.saldi.entrate[3], 0);
    EXPECT_TRUE(QFile::exists(pn(u"Msc00003.Unc"_s)));
    EXPECT_FALSE(QFile::exists(pn(u"SLD00003.24"_s)));
}
