/*
 * Checks account statements stored as two files per archive: a key file with one record per
 * customer naming its first movement, and a movement file of fixed-length records. The movement
 * records are chained by Successivo, each stamped with its owner's code and a state, 'N' in use
 * and 'A' deleted. Saves, postings through AggiornaEstrattoConto, loading of keys and chains, and
 * compaction are exercised against damaged chains, injected file failures, kills, simulated power
 * cuts, and two workstations that lock one slot from forked processes. Totals derived from a
 * statement are checked in customer and supplier record files. Personal price lists are checked
 * under the same locking and crash rules.
 */
#include "archive/archivi_scritti.h"
#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/caricamento.h"
#include "archive/elementi.h"
#include "archive/motore_record.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "docstore/estratti_conto.h"
#include "docstore/listini_personali.h"
#include "docstore/stato_documenti.h"
#include "platform/file_faults.h"
#include "platform/power_loss.h"
#include "platform/state_reset.h"
#include "shell/avvio_programma.h"
#include "support/child_process.h"
#include "support/power_cut.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads like an empty
// one.
QByteArray leggi(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void scrivi(const QString& p, const QByteArray& b)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(b), b.size());
}

// Every row falls in March 2024, and its Riferimento carries the day in brackets, so each row's
// reference differs.
RigaEstrattoConto riga(int giorno, const QString& descr, int progressivo = 0, double dare = 0)
{
    RigaEstrattoConto r;
    r.Giorno = std::uint16_t(giorno);
    r.Mese = 3;
    r.Anno = 2024;
    r.Descrizione = descr;
    r.Progressivo = progressivo;
    r.ImportoDare = dare;
    r.Riferimento = u"Fattura ["_s + QString::number(giorno) + u']';
    return r;
}

// The braces follow the aggregate's member order: row, Successivo, Proprietario, Stato. Every
// movement built here is dated 1 March 2024.
MovimentoEstratto movimento(std::int32_t proprietario, std::int32_t succ, const QString& d,
                            char stato = 'N')
{
    return {riga(1, d), succ, proprietario, stato};
}

class EstrattiConto : public ::testing::Test {
protected:
    // Each test starts from reset global state, keeps its statements in its own temporary folder,
    // and answers questions automatically. The descriptor is archive number 1, whose files key()
    // and arc() name.
    void SetUp() override
    {
        platform::resetAllState();
        ASSERT_TRUE(m_dir.isValid());
        base::cartelle().CartellaEstrattiConto = m_dir.path();
        base::statoMessaggi().RispostaAutomaticaOk = true;
        m_arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
        m_arc->NUMARCH = 1;
    }
    // Disarms any injected fault, so a test that stops early does not leave it armed for the next.
    void TearDown() override { platform::injectFileFault(0); }

    // New elements are linked after the last one, so elements stay in the order they were added
    // and PE is the first.
    archive::ELEM* aggiungi(std::int32_t codice)
    {
        archive::ELEM* e = archive::newElement(*m_arc);
        e->CodiceInt = codice;
        archive::linkAfter(*m_arc, archive::UltimoElemento(m_arc->PE), e);
        return e;
    }
    QString key() const { return NomeFileEstrattoConto(1, u"KEY"_s); }
    QString arc() const { return NomeFileEstrattoConto(1, u"ARC"_s); }
    std::vector<MovimentoEstratto> movimenti() const
    {
        const QByteArray b = leggi(arc());
        std::vector<MovimentoEstratto> out;
        // Only whole records are decoded; a trailing part of a record is ignored.
        for (qint64 i = 0; i + LunghezzaMovimentoEC <= b.size(); i += LunghezzaMovimentoEC) {
            MovimentoEstratto m;
            EXPECT_TRUE(LeggiMovimentoEC(b.sliced(i, LunghezzaMovimentoEC), m).ok);
            out.push_back(m);
        }
        return out;
    }
    // scansione is passed on as CaricaEstratto's scan flag; descriptions come out in the order it
    // returns the rows.
    std::vector<QString> descrizioni(const archive::ELEM& e, bool scansione = false) const
    {
        std::vector<QString> out;
        for (const RigaEstrattoConto& r : CaricaEstratto(*m_arc, e, scansione).ListaEstratto)
            out.push_back(r.Descrizione);
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<archive::RecArchivio> m_arc;
};

TEST_F(EstrattiConto, RecordsRoundTripByteForByte)
{
    MovimentoEstratto m = movimento(7, 3, u"Vendita àè"_s);
    m.riga.ImportoAvere = 12.34;
    m.riga.NumDoc = -5;
    m.riga.AnnoDoc = 2023;
    m.riga.SerieDoc = 11;
    const QByteArray b = ScriviMovimentoEC(m);
    ASSERT_EQ(b.size(), LunghezzaMovimentoEC);
    // The record layout keeps the state at byte 399 and the reference's length at byte 33.
    EXPECT_EQ(b.at(399), 'N');
    EXPECT_EQ(b.at(33), char(m.riga.Riferimento.size()));
    MovimentoEstratto l;
    ASSERT_TRUE(LeggiMovimentoEC(b, l).ok);
    // Reading back and writing again must give the same bytes, including a negative NumDoc and
    // accented text.
    EXPECT_EQ(l, m);
    EXPECT_EQ(ScriviMovimentoEC(l), b);

    QByteArray rotto = b;
    // A length byte of 46 must be refused, and so must a record one byte short of full length.
    rotto[33] = char(46);
    EXPECT_FALSE(LeggiMovimentoEC(rotto, l).ok);
    EXPECT_FALSE(LeggiMovimentoEC(b.first(399), l).ok);

    const QByteArray k = ScriviChiaveEC({4, 99999999, 'A'});
    ASSERT_EQ(k.size(), LunghezzaChiaveEC);
    // A whole key followed by four extra bytes: the result reports an error, yet still carries the
    // key read before them.
    const FileChiaviEC fk = LeggiFileChiaviEC(k + k.first(4), u"K"_s);
    EXPECT_FALSE(fk.esito.ok);
    ASSERT_EQ(fk.record.size(), 1u);
    EXPECT_EQ(fk.record[0], (ChiaveEstratto{4, 99999999, 'A'}));
}

TEST_F(EstrattiConto, Issue67_TheStatementFolderIsTheSettingsOneUnderTheDataFolder)
{
    // ".Archivi/" as a new installation's settings hold it, whatever the working folder.
    base::cartelle().CartellaDati = m_dir.path() + u"/Dati/"_s;
    base::cartelle().CartellaEstrattiConto = u".Archivi/"_s;
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + u"/Dati/Archivi"_s));
    archive::ELEM* e = aggiungi(1);
    // The statement folder ".Archivi/" is resolved under the data folder Dati/, giving
    // Dati/Archivi/, as the KEY path checked below shows.
    const platform::Result r = AggiornaEstrattoConto(*m_arc, e, SalvaContestoDoc(), 5, 3, 2024,
                                                     2024, u"Ns Fattura"_s, u"1"_s, 10, 0, 1, 0, 1);
    EXPECT_TRUE(r.ok) << r.message.toStdString() << ' ' << r.location.toStdString();
    EXPECT_EQ(key().toStdString(), (m_dir.path() + u"/Dati/Archivi/EstCon_1.KEY"_s).toStdString());
    EXPECT_TRUE(QFile::exists(m_dir.path() + u"/Dati/Archivi/EstCon_1.ARC"_s));
    EXPECT_EQ(descrizioni(*e).size(), 1u);
}

TEST_F(EstrattiConto, FirstMovementMakesKeyAndOneRecordChain)
{
    aggiungi(1);
    archive::ELEM* e = aggiungi(2);
    // The first posting for customer 2 creates the key {2, 0, 'N'}, pointing at movement 0, whose
    // Successivo ends the chain. The element's NREC_FILE1 becomes that key's index, 0.
    ASSERT_TRUE(AggiornaEstrattoConto(*m_arc, e, SalvaContestoDoc(), 5, 3, 2024, 2024,
                                      u"Ns Fattura"_s, u"12"_s, 100.5, 0, 12, 0, 1)
                    .ok);
    const FileChiaviEC k = LeggiFileChiaviEC(leggi(key()));
    ASSERT_EQ(k.record.size(), 1u);
    EXPECT_EQ(k.record[0], (ChiaveEstratto{2, 0, 'N'}));
    EXPECT_EQ(e->NREC_FILE1, 0);
    const std::vector<MovimentoEstratto> m = movimenti();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].Successivo, NessunMovimentoEC);
    EXPECT_EQ(m[0].Proprietario, 2);
    EXPECT_EQ(m[0].riga.ImportoDare, 100.5);
    EXPECT_EQ(m[0].riga.NumDoc, 12);

    // The keys loaded again attach the element to its record.
    e->NREC_FILE1 = 5;
    CaricaChiaviEstrattiConto(*m_arc, false, false);
    // Reloading the keys overwrites the stale 5, and element 1, which has no key, gets
    // NessunMovimentoEC.
    EXPECT_EQ(e->NREC_FILE1, 0);
    EXPECT_EQ(m_arc->PE->NREC_FILE1, NessunMovimentoEC);
}

TEST_F(EstrattiConto, RewritingThreeMovementsAsTwoDeletesTheThird)
{
    archive::ELEM* e = aggiungi(3);
    // Three records are saved, then two over them. Records 0 and 1 are reused in place and
    // chained, and record 2 is marked 'A' with its chain cut, so the file still holds three
    // records.
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, {riga(1, u"a"_s), riga(2, u"b"_s), riga(3, u"c"_s)}).ok);
    ASSERT_EQ(movimenti().size(), 3u);
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, {riga(4, u"x"_s), riga(5, u"y"_s)}).ok);
    const std::vector<MovimentoEstratto> m = movimenti();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].riga.Descrizione, u"x"_s);
    EXPECT_EQ(m[0].Successivo, 1);
    EXPECT_EQ(m[1].riga.Descrizione, u"y"_s);
    EXPECT_EQ(m[1].Successivo, NessunMovimentoEC);
    EXPECT_EQ(m[2].Stato, 'A');
    EXPECT_EQ(m[2].Successivo, NessunMovimentoEC);
    EXPECT_EQ(descrizioni(*e), (std::vector<QString>{u"x"_s, u"y"_s}));
    // The deleted movement never comes back, not even in scan mode.
    EXPECT_EQ(descrizioni(*e, true), (std::vector<QString>{u"x"_s, u"y"_s}));
}

TEST_F(EstrattiConto, SameDateMovementsKeepProgressiveOrder)
{
    archive::ELEM* e = aggiungi(3);
    // Rows are ordered by date, then by Progressivo within a date: day 1 first, then on day 9
    // Progressivo 2 before 7.
    ASSERT_TRUE(
        SalvaEstratto(*m_arc, *e,
                      {riga(9, u"tardi"_s, 7), riga(9, u"presto"_s, 2), riga(1, u"primo"_s, 9)})
            .ok);
    EXPECT_EQ(descrizioni(*e), (std::vector<QString>{u"primo"_s, u"presto"_s, u"tardi"_s}));
}

TEST_F(EstrattiConto, DamagedChainsEndAndNeverShowAnotherCustomer)
{
    archive::ELEM* e = aggiungi(1);
    archive::ELEM* altro = aggiungi(2);
    struct Caso {
        const char* nome;
        std::vector<MovimentoEstratto> mov;
        std::vector<QString> attesi;
    };
    // Customer 1's key names movement 0, and each case breaks the chain a different way. Loading
    // must stop at a repeated record, a foreign owner, a deleted record or an index past the file,
    // while keeping what came before.
    const std::vector<Caso> casi = {
        {"two-record cycle", {movimento(1, 1, u"a"_s), movimento(1, 0, u"b"_s)}, {u"a"_s, u"b"_s}},
        {"self pointer", {movimento(1, 0, u"a"_s)}, {u"a"_s}},
        {"into another customer",
         {movimento(1, 1, u"a"_s), movimento(2, 99999999, u"z"_s)},
         {u"a"_s}},
        {"into a deleted movement",
         {movimento(1, 1, u"a"_s), movimento(1, 99999999, u"d"_s, 'A')},
         {u"a"_s}},
        {"past the file", {movimento(1, 40, u"a"_s)}, {u"a"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QByteArray b;
        for (const MovimentoEstratto& m : c.mov)
            b += ScriviMovimentoEC(m);
        scrivi(arc(), b);
        // Customer 2's key points at 99999999, and customer 2's statement must come out empty in
        // every case.
        scrivi(key(), ScriviChiaveEC({1, 0, 'N'}) + ScriviChiaveEC({2, 99999999, 'N'}));
        CaricaChiaviEstrattiConto(*m_arc, false, false);
        EXPECT_EQ(descrizioni(*e), c.attesi);
        EXPECT_TRUE(descrizioni(*altro).empty());
    }
}

TEST_F(EstrattiConto, Issue91_AnotherCustomersMovementInTheChainIsLoggedWithTheCustomersCode)
{
    base::cartelle().CartellaTmp = m_dir.path() + u"/"_s;
    // A single field, "Codice", at position 1 and 10 characters long, so the log can name customer
    // 1 by its code "C001".
    archive::AzzeraTabellaCampi(m_arc->DatiCampi);
    archive::INF_CAMPI& codice = m_arc->DatiCampi[1];
    codice.NomeCampo = u"Codice"_s;
    codice.InizioCampo = 1;
    codice.LunghCampo = 10;
    m_arc->DAT.CorrCampiDef3[1] = 1;
    m_arc->Arita = 1;
    archive::ELEM* e = aggiungi(1);
    e->STR_ELEM.s = QByteArray("C001      ");
    (void)aggiungi(2);
    MovimentoEstratto altrui = movimento(2, 99999999, u"z"_s);
    altrui.riga.ImportoDare = 1234.5;
    scrivi(arc(), ScriviMovimentoEC(movimento(1, 1, u"a"_s)) + ScriviMovimentoEC(altrui));
    scrivi(key(), ScriviChiaveEC({1, 0, 'N'}) + ScriviChiaveEC({2, 99999999, 'N'}));
    CaricaChiaviEstrattiConto(*m_arc, false, false);
    EXPECT_EQ(descrizioni(*e), std::vector<QString>{u"a"_s});
    // The expected log line names the customer by code and number. It then gives the foreign
    // movement's owner, date, reference and description, and its D and A amounts formatted with
    // the TipoArrEstrattiConto picture.
    const QString log = QString::fromLatin1(leggi(base::cartelle().CartellaTmp + u"ErrArch.txt"_s));
    const int picture = base::impostazioni().TipoArrEstrattiConto;
    EXPECT_TRUE(
        log.contains(u"Dati errati di: C001 [1]\r\nOperazione: [2] 01/03/2024 Fattura [1] "_s
                     u"z "_s +
                     base::FormattaNumero(picture, false, 1234.5) + u"-D  "_s +
                     base::FormattaNumero(picture, false, 0) + u"-A\r\nConfermi lettura"_s))
        << log.toStdString();
}

TEST_F(EstrattiConto, ReferencesGiveDocumentNumbers)
{
    // A number in square brackets wins, otherwise the leading digits are taken. "[x] 1234567890"
    // has no number in its brackets and gives its first eight digits, 12345678; empty text gives
    // 0.
    EXPECT_EQ(NumeroDaRiferimento(u"Fattura [123] del 5/3"_s), 123);
    EXPECT_EQ(NumeroDaRiferimento(u"45/A"_s), 45);
    EXPECT_EQ(NumeroDaRiferimento(u"[x] 1234567890"_s), 12345678);
    EXPECT_EQ(NumeroDaRiferimento(u""_s), 0);
}

TEST_F(EstrattiConto, TotalsSplitThePreviousAndTheCurrentYear)
{
    const auto mov = [](int g, int m, int a, double dare, double avere) {
        RigaEstrattoConto r;
        r.Giorno = std::uint16_t(g);
        r.Mese = std::uint16_t(m);
        r.Anno = std::uint16_t(a);
        r.ImportoDare = dare;
        r.ImportoAvere = avere;
        r.Riferimento = u"R"_s + QString::number(g);
        return r;
    };
    const std::vector<RigaEstrattoConto> l = {mov(10, 2, 2023, 100, 0), mov(20, 6, 2023, 50, 5),
                                              mov(5, 1, 2024, 30, 0), mov(1, 3, 2022, 7, 0),
                                              mov(2, 3, 2024, 0, 40)};
    // Today is 15 March 2024. T sums every D: 100 + 50 + 30 + 7 = 187. S2 is the 2024 D, 30. S12
    // is 50 (20 June 2023) plus 30 (5 January 2024), giving 80. sommaA is 5 + 40 = 45. S1 is 100
    // in mode 1 and 150 in mode 2, both 2023 D amounts.
    const QDate oggi(2024, 3, 15);
    const TotaliEC t1 = CalcolaTotaliEC(l, false, 1, oggi);
    EXPECT_EQ(t1.S1, 100);
    EXPECT_EQ(t1.S2, 30);
    EXPECT_EQ(t1.S12, 80);
    EXPECT_EQ(t1.T, 187);
    EXPECT_EQ(t1.sommaA, 45);
    EXPECT_EQ(t1.sommaD, 187);
    EXPECT_EQ(t1.ultimoMov.Riferimento, u"R5"_s);
    EXPECT_EQ(t1.primaData, QDate(2022, 3, 1));
    EXPECT_EQ(CalcolaTotaliEC(l, false, 2, oggi).S1, 150);
    // Suppliers count the A column: the latest is then the one of 2 March.
    const TotaliEC f = CalcolaTotaliEC(l, true, 1, oggi);
    // Over the A column the total is 5 + 40 = 45. In the customer case the latest movement is 5
    // January (R5), because the 2 March one has no D amount.
    EXPECT_EQ(f.T, 45);
    EXPECT_EQ(f.ultimoMov.Riferimento, u"R2"_s);
}

TEST_F(EstrattiConto, LongReferenceMovesItsTailInFrontOfTheDescription)
{
    archive::ELEM* e = aggiungi(1);
    // The reference is 56 characters: 40 R, "-CODA" and 10 X. The stored reference keeps its first
    // 41 characters, up to the '-', and the other 14 are put before the description, followed by a
    // space.
    const QString rif = QString(40, u'R') + u"-CODA"_s + QString(10, u'X');
    ASSERT_TRUE(AggiornaEstrattoConto(*m_arc, e, SalvaContestoDoc(), 1, 2, 2024, 2024, u"desc"_s,
                                      rif, 1, 0, 0, 0, 0)
                    .ok);
    const std::vector<MovimentoEstratto> m = movimenti();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].riga.Riferimento, QString(40, u'R') + u'-');
    EXPECT_EQ(m[0].riga.Descrizione, u"CODA"_s + QString(10, u'X') + u" desc"_s);
}

TEST_F(EstrattiConto, PostedDocumentAppendsItsCashBookReference)
{
    archive::ELEM* e = aggiungi(1);
    struct Caso {
        const char* nome;
        bool legame;
        int tipo;
        int tipoRif;
        QString descrizione;
        QString attesa;
    };
    // A 255-character description must give up 10 characters, to 245, so that " (V12C24)E" still
    // fits within LunghezzaDescrizioneEC.
    const QString lunga(255, u'd');
    // The suffix is V for sales type 1 or A for type 5, then position 12, series C and year 24,
    // then E for reference kind 1 or P for kind 2. Kind 0, the link turned off, or type 3 add
    // nothing.
    const std::vector<Caso> casi = {
        {"invoice, reference kind 1", true, 1, 1, u"Ns Fattura"_s, u"Ns Fattura (V12C24)E"_s},
        {"receipt form with kind 2", true, 1, 2, u"Ns Fattura"_s, u"Ns Fattura (V12C24)P"_s},
        {"purchase invoice", true, 5, 1, u"Fattura"_s, u"Fattura (A12C24)E"_s},
        {"kind 0 adds nothing", true, 1, 0, u"Ns Fattura"_s, u"Ns Fattura"_s},
        {"link off adds nothing", false, 1, 1, u"Ns Fattura"_s, u"Ns Fattura"_s},
        {"orders have no cash-book reference", true, 3, 1, u"Ordine"_s, u"Ordine"_s},
        {"a full description makes room", true, 1, 1, lunga,
         QString(255 - 10, u'd') + u" (V12C24)E"_s},
    };
    int giorno = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The document being posted: invoice or other type, year 2024, position 12, series C.
        stato().impostazioni.LegamePrimaNotaOk = c.legame;
        RipristinaContestoDoc({c.tipo, 2024, 2, 12});
        // Each case posts on a new day, so the statement grows by one row and its last row is this
        // case's movement.
        ++giorno;
        ASSERT_TRUE(AggiornaEstrattoConto(*m_arc, e, SalvaContestoDoc(), giorno, 3, 2024, 2024,
                                          c.descrizione, u"12"_s, 10, 0, 12, 2, c.tipoRif)
                        .ok);
        const std::vector<QString> d = descrizioni(*e);
        ASSERT_EQ(int(d.size()), giorno);
        EXPECT_EQ(d.back(), c.attesa);
        EXPECT_LE(d.back().size(), LunghezzaDescrizioneEC);
    }
}

/// A customers or suppliers archive on disk whose fields carry the statement totals.
class TotaliInAnagrafica : public EstrattiConto {
protected:
    void SetUp() override
    {
        EstrattiConto::SetUp();
        // Records live in a fresh Archivi folder. Start logging is off, multiuser waits return at
        // once, and the working date of 15 March 2024 is the today of the totals.
        const QString archivi = m_dir.path() + u"/Archivi/"_s;
        QDir().mkpath(archivi);
        base::cartelle().CartellaArchivi = archivi;
        base::statoLogIO().StartLogOk = false;
        base::statoMultiutente().wait = [](double) {};
        base::StatoDate& d = base::statoDate();
        d.GiornoLavoro = 15;
        d.MeseLavoro = 3;
        d.AnnoLavoro = 2024;
    }

    /// Loads the archive written with the given fields and two elements, codes 1 and 2.
    std::unique_ptr<archive::RecArchivio> carica(archive::Tarchivio tipo, const QString& nome,
                                                 archive::StrutturaArchivio s)
    {
        // Writes the structure, then two records, then loads a fresh descriptor from disk, so the
        // fields come from the file.
        archiviotest::scriviStruttura(nome, s);
        archiviotest::scriviRecord(nome, s.TP_ARC, archiviotest::records(2));
        return ricarica(tipo, nome);
    }
    std::unique_ptr<archive::RecArchivio> ricarica(archive::Tarchivio tipo, const QString& nome)
    {
        auto a = archive::CreaDescrittoreArchivio(tipo, nome);
        EXPECT_TRUE(archive::CaricaArchivioInMemoria(*a, nome, false, false));
        return a;
    }
    /// The fields of the element but the first, by name.
    static std::map<std::string, std::string> campi(const archive::RecArchivio& a,
                                                    std::int32_t codice)
    {
        std::map<std::string, std::string> out;
        for (const archive::ELEM* e = a.PE; e; e = e->Psucc) {
            if (e->CodiceInt != codice)
                continue;
            for (int p = 2; p <= a.Arita; ++p)
                out[a.DatiCampi[std::size_t(p)].NomeCampo.toStdString()] =
                    archive::TestoCampoPosTrim(&a, e->STR_ELEM.s, p).toStdString();
        }
        return out;
    }
    static archive::ELEM* elemento(archive::RecArchivio& a, std::int32_t codice)
    {
        for (archive::ELEM* e = a.PE; e; e = e->Psucc)
            if (e->CodiceInt == codice)
                return e;
        return nullptr;
    }
    static RigaEstrattoConto mov(int g, int m, int a, double dare, double avere)
    {
        RigaEstrattoConto r;
        r.Giorno = std::uint16_t(g);
        r.Mese = std::uint16_t(m);
        r.Anno = std::uint16_t(a);
        r.ImportoDare = dare;
        r.ImportoAvere = avere;
        r.Riferimento = u"Fatt. "_s + QString::number(g);
        r.Descrizione = u"m"_s;
        return r;
    }
    static std::vector<RigaEstrattoConto> movimentiCliente()
    {
        return {mov(10, 2, 2023, 100, 0), mov(20, 6, 2023, 50, 5), mov(5, 1, 2024, 30, 0),
                mov(1, 3, 2022, 7, 0), mov(2, 3, 2024, 0, 40)};
    }
};

TEST_F(TotaliInAnagrafica, CustomerTotalsReachTheRecordFile)
{
    archive::StrutturaArchivio s = archiviotest::struttura({{"Ragione Sociale", 20},
                                                            {"Fatturato Precedente", 14},
                                                            {"Fatturato Attuale", 14},
                                                            {"Incremento Fatturato", 10},
                                                            {"Saldo Attuale", 14},
                                                            {"Fatturato Complessivo", 14},
                                                            {"Data Ultima Fornitura", 30},
                                                            {"Importo Ultima Fornitura", 14},
                                                            {"Fatturato Ultimo Anno", 14},
                                                            {"Fatturato Medio", 14, 1}},
                                                           101);
    // With ARRNM 0 on the tenth field, Fatturato Medio is expected without decimals, as "92".
    s.DatiCampi[10].ARRNM = 0;
    m_arc = carica(archive::AClienti7, u"CLIENTI"_s, s);
    archive::ELEM* e = elemento(*m_arc, 2);
    ASSERT_TRUE(e);
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, movimentiCliente()).ok);

    // Values from the same movements as the totals test: previous 100, current 30, change -70 (30
    // against 100 is -70%), balance -142 (A 45 less D 187), overall 187. The last supply is the 5
    // January movement with its reference, and the twelve-month total is 80.
    const std::map<std::string, std::string> atteso = {
        {"Fatturato Precedente", "100,00"},
        {"Fatturato Attuale", "30,00"},
        {"Incremento Fatturato", "-70"},
        {"Saldo Attuale", "-142,00"},
        {"Fatturato Complessivo", "187,00"},
        {"Data Ultima Fornitura", "05/01/2024-Fatt. 5"},
        {"Importo Ultima Fornitura", "30,00"},
        {"Fatturato Ultimo Anno", "80,00"},
        {"Fatturato Medio", "92"},
    };
    EXPECT_EQ(campi(*m_arc, 2), atteso) << "in memory";
    // The other customer's record is untouched, and the file holds what memory holds.
    const auto letto = ricarica(archive::AClienti7, u"CLIENTI"_s);
    // Reading the file back gives the same fields for customer 2, while customer 1's totals fields
    // stay blank.
    EXPECT_EQ(campi(*letto, 2), atteso);
    for (const auto& [nome, valore] : campi(*letto, 1))
        EXPECT_TRUE(valore.empty()) << nome;

    // A statement emptied leaves blanks, and a zero balance written as such.
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, {}).ok);
    const std::map<std::string, std::string> vuoto =
        campi(*ricarica(archive::AClienti7, u"CLIENTI"_s), 2);
    for (const auto& [nome, valore] : vuoto)
        EXPECT_EQ(valore, nome == "Saldo Attuale" ? "0,00" : "") << nome;
}

TEST_F(TotaliInAnagrafica, AFailedSaveLeavesTheCustomersFields)
{
    m_arc = carica(archive::AClienti7, u"CLIENTI"_s,
                   archiviotest::struttura({{"Ragione Sociale", 20}, {"Saldo Attuale", 14}}, 101));
    const QString a1r = base::cartelle().CartellaArchivi + u"CLIENTI.A1R"_s;
    const QByteArray prima = leggi(a1r);
    // A movement file that ends in half a record is refused.
    scrivi(NomeFileEstrattoConto(m_arc->NUMARCH, u"ARC"_s), QByteArray(10, 'x'));
    EXPECT_FALSE(SalvaEstratto(*m_arc, *elemento(*m_arc, 1), movimentiCliente()).ok);
    // The refused save never reaches the record file: its bytes and the in-memory field stay as
    // they were.
    EXPECT_EQ(leggi(a1r), prima);
    EXPECT_EQ(campi(*m_arc, 1), (std::map<std::string, std::string>{{"Saldo Attuale", ""}}));
}

/// Answers from its script; just before the first question holding quando it runs passo.
class PresenterConPasso : public base::RecordingPresenter {
public:
    int ask(const QString& title, const QString& text, bool showAll, bool showCancel,
            bool* dontShowAgain) override
    {
        // passo is moved out and cleared before it runs, so it fires only once, even if it asks a
        // question itself. The scripted answer is then given as usual.
        if (passo && text.contains(quando)) {
            const std::function<void()> p = std::move(passo);
            passo = nullptr;
            p();
        }
        return RecordingPresenter::ask(title, text, showAll, showCancel, dontShowAgain);
    }

    QString quando;
    std::function<void()> passo;
};

TEST_F(TotaliInAnagrafica, Issue109_ACustomerRecordThatCouldNotBeReadIsNotRewrittenWithTotals)
{
    m_arc = carica(archive::AClienti7, u"CLIENTI"_s,
                   archiviotest::struttura({{"Ragione Sociale", 20}, {"Saldo Attuale", 14}}, 101));
    base::cartelle().CartellaServer = m_dir.path() + u'/';
    // Multiuser is on with automatic answers off, so a busy archive asks the user; OpzioneSys018
    // set to 1 turns the totals on.
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    base::statoMultiutente().MaxUtenti = 4;
    base::statoMultiutente().MaxTentativiRete = 1;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    base::statoMessaggi().RispostaAutomaticaOk = false;
    base::impostazioni().OpzioneSys018 = 1;
    const QString a1r = base::cartelle().CartellaArchivi + u"CLIENTI.A1R"_s;
    const QByteArray prima = leggi(a1r);
    // Station 2 keeps the archive to itself while the totals are read; this station gives up
    // waiting, and station 2 is gone by the time they would be written.
    testsupport::HeldChild altra([&] {
        base::impostazioni().NumPostazione = 2;
        return archive::ApriArchivio(*m_arc, true, false);
    });
    ASSERT_TRUE(altra.ready());
    PresenterConPasso domande;
    domande.quando = u"Archivio occupato"_s;
    // Station 2 is killed just before "No" is answered, so the archive is free when the totals
    // could be written. The record must still be left alone, because it was never read.
    domande.passo = [&] { altra.kill(); };
    domande.answers = {base::RispostaNo};
    const base::ScopedPresenter guardia(&domande);
    TotaliEstrattoConto(*m_arc, *elemento(*m_arc, 1), {});
    // Exactly one busy question is asked, and the record file keeps its bytes.
    EXPECT_EQ(domande.texts(), QStringList{u"Archivio occupato, riprovare"_s});
    EXPECT_EQ(leggi(a1r), prima);
}

TEST_F(TotaliInAnagrafica, SuppliersCountTheAColumnIntoTheirOwnFields)
{
    // In mode 2 a supplier's totals use the A column. Previous is the 5 of 20 June 2023, the
    // balance is 187 - 45 = 142 and positive, and the last year is 5 + 40 = 45.
    base::impostazioni().OpzioneSys017 = false;
    base::impostazioni().OpzioneSys018 = 2;
    m_arc = carica(archive::AFornitori7, u"FORNITOR"_s,
                   archiviotest::struttura({{"Ragione Sociale", 20},
                                            {"Fatturato Precedente", 14},
                                            {"Saldo Attuale", 14},
                                            {"Data Ultima Fornitura", 12},
                                            {"Fatturato Ultimo Anno", 14},
                                            {"Fatturato Medio", 14}},
                                           101));
    archive::ELEM* e = elemento(*m_arc, 1);
    ASSERT_TRUE(e);
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, movimentiCliente()).ok);
    const std::map<std::string, std::string> atteso = {
        {"Fatturato Precedente", "5,00"},
        {"Saldo Attuale", "142,00"},
        // Shorter than 13 characters: the date alone.
        {"Data Ultima Fornitura", "02/03/2024"},
        {"Fatturato Ultimo Anno", "45,00"},
        {"Fatturato Medio", "45,00"},
    };
    EXPECT_EQ(campi(*ricarica(archive::AFornitori7, u"FORNITOR"_s), 1), atteso);
}

TEST_F(TotaliInAnagrafica, NoTotalsWithTypeZero)
{
    // In mode 0 the save succeeds, but the record file must stay byte for byte as it was.
    base::impostazioni().OpzioneSys018 = 0;
    m_arc = carica(archive::AClienti7, u"CLIENTI"_s,
                   archiviotest::struttura({{"Ragione Sociale", 20}, {"Saldo Attuale", 14}}));
    const QByteArray prima = leggi(base::cartelle().CartellaArchivi + u"CLIENTI.A1R"_s);
    ASSERT_TRUE(SalvaEstratto(*m_arc, *elemento(*m_arc, 1), movimentiCliente()).ok);
    EXPECT_EQ(leggi(base::cartelle().CartellaArchivi + u"CLIENTI.A1R"_s), prima);
}

TEST_F(TotaliInAnagrafica,
       Issue91_AnotherCustomersMovementOnTheChainIsNamedAndAskedOnlyInReservedMode)
{
    m_arc = carica(archive::AClienti7, u"CLIENTI"_s,
                   archiviotest::struttura({{"Ragione Sociale", 20}}, 101));
    archive::ELEM* e = elemento(*m_arc, 1);
    ASSERT_TRUE(e);
    // Picture 13 formats 1234.5 as something other than "1234,50", as asserted below, so the log
    // check proves that the picture is applied.
    base::impostazioni().TipoArrEstrattiConto = 13;
    base::statoMessaggi().RispostaAutomaticaOk = false;
    // Customer 1's chain reaches a movement of customer 2.
    MovimentoEstratto altrui = movimento(2, 99999999, u"z"_s);
    altrui.riga.ImportoDare = 1234.5;
    altrui.riga.ImportoAvere = 2;
    const QByteArray movimenti =
        ScriviMovimentoEC(movimento(1, 1, u"a"_s)) + ScriviMovimentoEC(altrui);
    const QString testo = u"Dati errati di: R1 [1]\r\nOperazione: [2] 01/03/2024 Fattura [1] z "_s +
                          base::FormattaNumero(13, false, 1234.5) + u"-D  "_s +
                          base::FormattaNumero(13, false, 2) + u"-A\r\nConfermi lettura"_s;
    ASSERT_NE(base::FormattaNumero(13, false, 1234.5), u"1234,50"_s);
    struct Caso {
        const char* nome;
        bool riservati;
        int risposta;
        std::vector<QString> attesi;
        QString registrato;
    };
    // With reserved commands off, the foreign movement is skipped without a question. With them
    // on, answer 2 skips it, while answer 1 loads it into customer 1's statement and appends " ***
    // Caricato ***" to the log line. Every case writes the log line.
    const std::vector<Caso> casi = {
        {"reserved commands off: skipped unasked", false, 0, {u"a"_s}, testo},
        {"reserved, answered no", true, 2, {u"a"_s}, testo},
        {"reserved, answered yes", true, 1, {u"a"_s, u"z"_s}, testo + u" *** Caricato ***"_s},
    };
    base::cartelle().CartellaTmp = m_dir.path() + u"/"_s;
    const QString log = base::cartelle().CartellaTmp + u"ErrArch.txt"_s;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        shell::statoProgramma().ComandiRiservatiOk = c.riservati;
        // The movement file, the key file and the log are renewed for every case, so no case sees
        // what an earlier one did.
        scrivi(NomeFileEstrattoConto(m_arc->NUMARCH, u"ARC"_s), movimenti);
        scrivi(NomeFileEstrattoConto(m_arc->NUMARCH, u"KEY"_s),
               ScriviChiaveEC({1, 0, 'N'}) + ScriviChiaveEC({2, 99999999, 'N'}));
        QFile::remove(log);
        CaricaChiaviEstrattiConto(*m_arc, false, false);
        base::RecordingPresenter p;
        p.answers = {c.risposta};
        const base::ScopedPresenter guard(&p);
        EXPECT_EQ(descrizioni(*e), c.attesi);
        EXPECT_EQ(p.texts(), c.riservati ? QStringList{testo} : QStringList{});
        EXPECT_EQ(QString::fromLatin1(leggi(log)), c.registrato + u"\r\n"_s);
        // The other customer's chain is left as it was.
        EXPECT_EQ(leggi(NomeFileEstrattoConto(m_arc->NUMARCH, u"ARC"_s)), movimenti);
    }
}

class CompattazioneEC : public EstrattiConto {
protected:
    /// keys: n elements with one movement each; the first `cancellati` keys deleted.
    void prepara(int chiavi, int cancellati)
    {
        // Element i+1 gets key i, which names movement i, a chain of one. The bytes of both files
        // are kept to compare with the backups.
        QByteArray k;
        QByteArray a;
        for (int i = 0; i < chiavi; ++i) {
            const std::int32_t codice = i + 1;
            aggiungi(codice);
            k += ScriviChiaveEC({codice, i, i < cancellati ? 'A' : 'N'});
            a += ScriviMovimentoEC(movimento(codice, 99999999, u"m"_s + QString::number(i),
                                             i < cancellati ? 'A' : 'N'));
        }
        scrivi(key(), k);
        scrivi(arc(), a);
        m_key = k;
        m_arcBytes = a;
    }
    void controllaNuovo(int chiavi, int cancellati)
    {
        // After compaction only live keys and movements remain, and SVK and SVA hold the old key
        // and movement files byte for byte.
        const FileChiaviEC k = LeggiFileChiaviEC(leggi(key()));
        ASSERT_EQ(int(k.record.size()), chiavi - cancellati);
        ASSERT_EQ(int(movimenti().size()), chiavi - cancellati);
        EXPECT_EQ(leggi(NomeFileEstrattoConto(1, u"SVK"_s)), m_key);
        EXPECT_EQ(leggi(NomeFileEstrattoConto(1, u"SVA"_s)), m_arcBytes);
    }
    QByteArray m_key;
    QByteArray m_arcBytes;
};

TEST_F(CompattazioneEC, StartUpCompactsFromMoreThan300DeletedAndAFifth)
{
    struct Caso {
        int chiavi, cancellati;
        bool compatta;
    };
    // Compaction at start-up needs more than 300 deleted keys and more than a fifth of all keys.
    // 301 of 1000 and 301 of 1500 compact. 300 of 1000 fails the first condition, and 320 of 1600,
    // exactly a fifth, fails the second.
    for (const Caso c : {Caso{1000, 301, true}, Caso{1000, 300, false}, Caso{1600, 320, false},
                         Caso{1500, 301, true}}) {
        SCOPED_TRACE(c.chiavi * 10000 + c.cancellati);
        // Elements are freed before each case, so prepara builds exactly chiavi elements.
        archive::LiberaElementi(*m_arc);
        prepara(c.chiavi, c.cancellati);
        CaricaChiaviEstrattiConto(*m_arc, true, false);
        if (c.compatta) {
            controllaNuovo(c.chiavi, c.cancellati);
            // Each element points at its own new key, whose chain holds its movement.
            archive::ELEM* ultimo = archive::UltimoElemento(m_arc->PE);
            // Live keys are renumbered from 0, so for 1000 keys with 301 deleted the last
            // element's key is 698.
            EXPECT_EQ(ultimo->NREC_FILE1, c.chiavi - c.cancellati - 1);
            EXPECT_EQ(descrizioni(*ultimo),
                      std::vector<QString>{u"m"_s + QString::number(c.chiavi - 1)});
            // The first element's key was deleted, so after compaction it points at no movement.
            EXPECT_EQ(m_arc->PE->NREC_FILE1, NessunMovimentoEC);
        } else {
            EXPECT_EQ(leggi(key()), m_key);
        }
    }
}

TEST_F(CompattazioneEC, DroppedKeysClearTheirPointersAndChainsStayTheirOwn)
{
    archive::ELEM* a = aggiungi(1);
    archive::ELEM* b = aggiungi(2);
    archive::ELEM* c = aggiungi(3);
    // a's key points past the movement file; c's chain runs into b's movement.
    scrivi(key(),
           ScriviChiaveEC({1, 7, 'N'}) + ScriviChiaveEC({2, 0, 'N'}) + ScriviChiaveEC({3, 1, 'N'}));
    scrivi(arc(), ScriviMovimentoEC(movimento(2, 99999999, u"b"_s)) +
                      ScriviMovimentoEC(movimento(3, 0, u"c"_s)));
    CaricaChiaviEstrattiConto(*m_arc, false, false);
    // Compaction drops a's key, whose first movement is past the file. c's chain stops at its own
    // movement instead of running into b's.
    ASSERT_TRUE(CompattaEstrattiConto(*m_arc).ok);
    EXPECT_EQ(a->NREC_FILE1, NessunMovimentoEC);
    EXPECT_EQ(descrizioni(*a), std::vector<QString>{});
    EXPECT_EQ(descrizioni(*b), std::vector<QString>{u"b"_s});
    EXPECT_EQ(descrizioni(*c), std::vector<QString>{u"c"_s});
    EXPECT_EQ(LeggiFileChiaviEC(leggi(key())).record.size(), 2u);
}

TEST_F(CompattazioneEC, KillAtEveryStepLeavesOldOrNewFiles)
{
    int uccisioni = 0;
    // passo picks the file call on which the kill lands. The loop ends at the first run the child
    // finishes, which is the first passo beyond the last file call.
    for (int passo = 1;; ++passo) {
        ASSERT_LT(passo, 40);
        archive::LiberaElementi(*m_arc);
        prepara(1000, 301);
        // Backup, compaction and mark files left by the previous kill are removed, so each run
        // starts from the prepared files alone.
        for (const QString& est : {u"SVK"_s, u"SVA"_s, u"CMP"_s, u"RIP"_s})
            QFile::remove(NomeFileEstrattoConto(1, est));
        const testsupport::ChildOutcome o = testsupport::runInChild([&](QByteArray&) {
            platform::injectFileFault(passo, platform::FileFault::Kill);
            CaricaChiaviEstrattiConto(*m_arc, true, false);
            return 0;
        });
        // The next start settles what the kill left.
        CaricaChiaviEstrattiConto(*m_arc, false, false);
        const int chiavi = int(LeggiFileChiaviEC(leggi(key())).record.size());
        // After settling, either the old files are intact byte for byte, or the compacted ones
        // hold 699 = 1000 - 301 keys and movements. Either way the last customer still reads m999.
        if (chiavi == 1000) {
            EXPECT_EQ(leggi(key()), m_key);
            EXPECT_EQ(leggi(arc()), m_arcBytes);
        } else {
            ASSERT_EQ(chiavi, 699);
            EXPECT_EQ(movimenti().size(), 699u);
        }
        archive::ELEM* ultimo = archive::UltimoElemento(m_arc->PE);
        EXPECT_EQ(descrizioni(*ultimo), std::vector<QString>{u"m999"_s});
        if (o.exited) {
            EXPECT_EQ(chiavi, 699);
            break;
        }
        ASSERT_EQ(o.signal, SIGKILL);
        ++uccisioni;
    }
    // At least four different steps must have been killed.
    EXPECT_GE(uccisioni, 4);
}

TEST_F(CompattazioneEC, FullDiskLeavesTheOldFiles)
{
    prepara(1000, 301);
    // Room for the backups and the smaller new ARC but not for the SVA copy of the old one.
    const testsupport::ChildOutcome o = testsupport::runInChild(
        [&](QByteArray&) { return CompattaEstrattiConto(*m_arc).ok ? 0 : 1; },
        rlim_t(m_arcBytes.size() - 1));
    ASSERT_TRUE(o.exited);
    // The bound is one byte under the old movement file's size. The child must report failure, and
    // both old files must keep their bytes.
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(leggi(key()), m_key);
    EXPECT_EQ(leggi(arc()), m_arcBytes);
}

TEST_F(EstrattiConto, FailureAtEveryFileCallOfASaveSaysSoAndLeavesOldOrNew)
{
    archive::ELEM* e = aggiungi(1);
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, {riga(1, u"a"_s), riga(2, u"b"_s)}).ok);
    const QByteArray k0 = leggi(key());
    const QByteArray a0 = leggi(arc());
    // Each step restores the files, fails the passo-th file call, and saves three rows over two.
    // The loop ends at the first save in which no fault was hit, and that save must succeed.
    for (int passo = 1;; ++passo) {
        ASSERT_LT(passo, 40);
        scrivi(key(), k0);
        scrivi(arc(), a0);
        platform::injectFileFault(passo, platform::FileFault::Fail);
        const bool ok =
            SalvaEstratto(*m_arc, *e, {riga(3, u"c"_s), riga(4, u"d"_s), riga(5, u"e"_s)}).ok;
        const bool guasto = platform::fileFaultHappened();
        platform::injectFileFault(0);
        const std::vector<QString> d = descrizioni(*e);
        // A failed save must leave both files byte for byte. One that reports success, even with a
        // fault hit on the way, must read back as the three new rows.
        if (!ok) {
            EXPECT_EQ(leggi(key()), k0);
            EXPECT_EQ(leggi(arc()), a0);
        } else {
            EXPECT_EQ(d, (std::vector<QString>{u"c"_s, u"d"_s, u"e"_s}));
        }
        if (!guasto) {
            EXPECT_TRUE(ok);
            break;
        }
    }
}

TEST_F(EstrattiConto, KillAtEveryFileCallOfASaveLeavesOldOrNew)
{
    archive::ELEM* e = aggiungi(1);
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, {riga(1, u"a"_s), riga(2, u"b"_s)}).ok);
    const QByteArray k0 = leggi(key());
    const QByteArray a0 = leggi(arc());
    for (int passo = 1;; ++passo) {
        ASSERT_LT(passo, 40);
        scrivi(key(), k0);
        scrivi(arc(), a0);
        // The mark file left by an earlier killed run is removed, so settling starts from the
        // restored files only.
        QFile::remove(NomeFileEstrattoConto(1, u"RIP"_s));
        const testsupport::ChildOutcome o = testsupport::runInChild([&](QByteArray&) {
            platform::injectFileFault(passo, platform::FileFault::Kill);
            return SalvaEstratto(*m_arc, *e, {riga(3, u"c"_s), riga(4, u"d"_s), riga(5, u"e"_s)}).ok
                       ? 0
                       : 1;
        });
        const std::vector<QString> d = descrizioni(*e);
        // Two rows means the old statement, which must then sit in the old bytes; otherwise the
        // three new rows must be there.
        if (d.size() == 2) {
            EXPECT_EQ(leggi(key()), k0);
            EXPECT_EQ(leggi(arc()), a0);
        } else {
            EXPECT_EQ(d, (std::vector<QString>{u"c"_s, u"d"_s, u"e"_s}));
        }
        if (o.exited) {
            EXPECT_EQ(o.exitCode, 0);
            EXPECT_EQ(d.size(), 3u);
            break;
        }
    }
}

// Issue 79: a power cut at any moment of a statement's save, with what the disk kept of the
// writes not yet synced, leaves both files as they were or as the save made them, once the
// next reader has settled them, and every other customer's statement as it was.
TEST_F(EstrattiConto, Issue79_APowerCutAnywhereInASaveLeavesTheOldFilesOrTheNew)
{
    archive::ELEM* e = aggiungi(1);
    archive::ELEM* altro = aggiungi(2);
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, {riga(1, u"a"_s), riga(2, u"b"_s), riga(3, u"c"_s)}).ok);
    ASSERT_TRUE(SalvaEstratto(*m_arc, *altro, {riga(1, u"x"_s)}).ok);
    const struct {
        const char* nome;
        std::vector<RigaEstrattoConto> lista;
        std::vector<QString> dopo;
    } casi[] = {
        {"meno movimenti", {riga(4, u"d"_s)}, {u"d"_s}},
        {"piu movimenti",
         {riga(1, u"a"_s), riga(5, u"e"_s), riga(6, u"f"_s), riga(7, u"g"_s)},
         {u"a"_s, u"e"_s, u"f"_s, u"g"_s}},
    };
    const QByteArray k0 = leggi(key());
    const QByteArray a0 = leggi(arc());
    int dischi = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(key(), k0);
        scrivi(arc(), a0);
        QByteArray k1;
        QByteArray a1;
        {
            // PowerLoss records the writes made under the folder while the save runs. After stop,
            // everyPowerCut runs the check on each disk state it builds from those writes; an
            // empty string means the state is acceptable.
            platform::PowerLoss corrente({m_dir.path()});
            ASSERT_TRUE(SalvaEstratto(*m_arc, *e, c.lista).ok);
            corrente.stop();
            k1 = leggi(key());
            a1 = leggi(arc());
            dischi += testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut&) {
                const std::vector<QString> d = descrizioni(*e);
                // Old means the three rows a, b, c; anything else must be this case's new rows. In
                // either case both files must equal the matching byte copies: k0 and a0, or k1 and
                // a1.
                const bool vecchio = d == std::vector<QString>{u"a"_s, u"b"_s, u"c"_s};
                if (!vecchio && d != c.dopo)
                    return u"statement: "_s + QStringList(d.begin(), d.end()).join(u' ');
                if (descrizioni(*altro) != std::vector<QString>{u"x"_s})
                    return u"the other customer's statement changed"_s;
                if (leggi(key()) != (vecchio ? k0 : k1) || leggi(arc()) != (vecchio ? a0 : a1))
                    return u"files neither old nor new"_s;
                return QString();
            });
        }
    }
    // A movement added as a posting adds it, and a compaction.
    scrivi(key(), k0);
    scrivi(arc(), a0);
    QFile::remove(NomeFileEstrattoConto(1, u"RIP"_s));
    {
        platform::PowerLoss corrente({m_dir.path()});
        ASSERT_TRUE(AggiornaEstrattoConto(*m_arc, e, ContestoDocumento{}, 9, 4, 2024, 2024,
                                          u"nuovo"_s, u"9"_s, 10, 0, 0, 0, 0)
                        .ok);
        ASSERT_TRUE(CompattaEstrattiConto(*m_arc).ok);
        corrente.stop();
        dischi += testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut&) {
            CaricaChiaviEstrattiConto(*m_arc, false, false);
            std::vector<QString> d = descrizioni(*e);
            // The posting's movement may or may not have survived the cut, so "nuovo" is removed
            // before comparing. The three old rows must survive both the posting and the
            // compaction.
            std::erase(d, u"nuovo"_s);
            if (d != std::vector<QString>{u"a"_s, u"b"_s, u"c"_s})
                return u"statement: "_s + QStringList(d.begin(), d.end()).join(u' ');
            if (descrizioni(*altro) != std::vector<QString>{u"x"_s})
                return u"the other customer's statement changed"_s;
            return QString();
        });
    }
    RecordProperty("dischi", dischi);
    // The sum of disk states checked over all cuts must exceed 25.
    EXPECT_GT(dischi, 25);
}

/// Two workstations of one installation on the same data folder.
class DuePostazioni : public EstrattiConto {
protected:
    void SetUp() override
    {
        // Both workstations use the temporary folder as parameter and server folder, and each wait
        // sleeps 2 ms. The multiuser record is created before the three customers are added.
        EstrattiConto::SetUp();
        base::cartelle().CartellaParametri = m_dir.path() + u'/';
        base::cartelle().CartellaServer = m_dir.path() + u'/';
        base::impostazioni().MultiutenteOk = true;
        base::impostazioni().NumPostazione = 1;
        base::statoMultiutente().MaxUtenti = 4;
        base::statoMultiutente().MaxTentativiRete = 1;
        base::statoMultiutente().wait = [](double) { ::usleep(2000); };
        ASSERT_TRUE(base::CreaRecMultiUt(true));
        for (std::int32_t codice = 1; codice <= 3; ++codice)
            aggiungi(codice);
    }

    /// One workstation's run: per turn a movement and a price-list row for customer 1, and
    /// a movement for its own customer. The exit code counts the failures.
    int postazione(int numero, std::int32_t proprio, int turni)
    {
        // Each turn, customer 1 gets a movement from both workstations, and the workstation's own
        // customer gets one from this workstation only. Every failed posting or price-list update
        // adds one to the count.
        base::impostazioni().NumPostazione = numero;
        const QString lettera = numero == 1 ? u"A"_s : u"B"_s;
        int falliti = 0;
        for (int i = 0; i < turni; ++i) {
            const QString d = lettera + QString::number(i);
            for (std::int32_t codice : {std::int32_t(1), proprio}) {
                archive::ELEM* e = elemento(codice);
                // Days cycle from 1 to 28 in March 2024. Descriptions such as "A0" or "B3" name
                // the workstation and the turn.
                if (!AggiornaEstrattoConto(*m_arc, e, SalvaContestoDoc(), 1 + i % 28, 3, 2024, 2024,
                                           d, u"Fatt. "_s + d, 10 + i, 0, 0, 0, 0)
                         .ok)
                    ++falliti;
            }
            if (!AggiornaListinoPersonale(1, 1, 2, {{d, 1.0 + i, 0, 0, 0, 1.0 + i}}, 1, 3, 2024).ok)
                ++falliti;
        }
        return falliti;
    }

    /// Runs passo while workstation 2 holds the slot; the user answers each "Archivio occupato,
    /// riprovare" with the answers given, and workstation 2 lets the slot go at the first wait
    /// after that many questions.
    template <typename Passo>
    auto conSlotTenuto(int slot, const std::vector<int>& risposte, base::RecordingPresenter& rec,
                       Passo passo)
    {
        // avvia tells workstation 2 to let go of the slot, and tenuto tells this process that the
        // slot is held.
        int avvia[2];
        int tenuto[2];
        EXPECT_EQ(::pipe(avvia), 0);
        EXPECT_EQ(::pipe(tenuto), 0);
        // The forked child acts as workstation 2: it takes the slot, writes a byte on tenuto,
        // waits for a byte on avvia, then releases. It exits with 1 if any of those steps fails.
        const pid_t altra = ::fork();
        if (altra == 0) {
            base::impostazioni().NumPostazione = 2;
            char c = 0;
            if (base::BloccaSlotMultiUt(slot, false) != 0 || ::write(tenuto[1], "1", 1) != 1 ||
                ::read(avvia[0], &c, 1) != 1)
                ::_exit(1);
            base::LiberaSlotMultiUt(slot, false, false);
            ::_exit(0);
        }
        char c = 0;
        // Blocks until workstation 2 holds the slot.
        EXPECT_EQ(::read(tenuto[0], &c, 1), 1);
        base::statoMessaggi().RispostaAutomaticaOk = false;
        rec.answers = risposte;
        bool libero = false;
        const auto lascia = [&] {
            libero = true;
            (void)::write(avvia[1], "1", 1);
            ::waitpid(altra, nullptr, 0);
        };
        // Each wait counts the busy questions asked so far. Once they reach the number of scripted
        // answers, workstation 2 is told to release and is reaped.
        base::statoMultiutente().wait = [&](double) {
            if (!libero &&
                rec.texts().filter(u"Archivio occupato"_s).size() >= qsizetype(risposte.size()))
                lascia();
        };
        auto esito = passo();
        // If passo never waited enough, workstation 2 is released here, so it does not outlive the
        // test.
        if (!libero)
            lascia();
        base::statoMultiutente().wait = [](double) {};
        for (int fd : {avvia[0], avvia[1], tenuto[0], tenuto[1]})
            ::close(fd);
        return esito;
    }

    archive::ELEM* elemento(std::int32_t codice) const
    {
        for (archive::ELEM* e = m_arc->PE; e; e = e->Psucc)
            if (e->CodiceInt == codice)
                return e;
        return nullptr;
    }

    /// The movements reached from the element's key, checking each link on the way.
    std::vector<QString> catenaDalFile(std::int32_t codice) const
    {
        std::vector<QString> out;
        const std::vector<MovimentoEstratto> tutti = movimenti();
        const FileChiaviEC k = LeggiFileChiaviEC(leggi(key()));
        EXPECT_TRUE(k.esito.ok);
        int chiavi = 0;
        std::int32_t n = NessunMovimentoEC;
        for (const ChiaveEstratto& c : k.record)
            if (c.CodiceInt == codice && c.Stato == 'N') {
                ++chiavi;
                n = c.PrimoMovimento;
            }
        EXPECT_EQ(chiavi, 1) << "one key per customer";
        // The size bound stops the walk on a cycle. Every link must land inside the file, on a
        // live record of this customer.
        while (n != NessunMovimentoEC && out.size() <= tutti.size()) {
            EXPECT_GE(n, 0);
            EXPECT_LT(std::size_t(n), tutti.size());
            if (n < 0 || std::size_t(n) >= tutti.size())
                break;
            const MovimentoEstratto& m = tutti[std::size_t(n)];
            EXPECT_EQ(m.Proprietario, codice);
            EXPECT_EQ(m.Stato, 'N');
            out.push_back(m.riga.Descrizione);
            n = m.Successivo;
        }
        // Sorted because the two workstations interleave their postings in no fixed order.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Issue 108: a statement was loaded from the key read before its slot was taken, so one that
// another workstation rewrote while this one waited for the slot was read from a key that no
// longer held: the records it named were deleted and the statement showed nothing. The key
// is now read under the same hold as the chain, and LeggiChiaveEstratto waits for the slot
// too.
TEST_F(DuePostazioni, Issue108_AStatementRewrittenWhileWaitingForTheSlotIsReadFromItsNewKey)
{
    archive::ELEM* e = elemento(1);
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, {riga(1, u"a"_s, 1), riga(2, u"b"_s, 2)}).ok);
    const QByteArray keyPrima = leggi(key());
    const QByteArray arcPrima = leggi(arc());
    // The other workstation empties the statement and writes it anew past the old records.
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, {}).ok);
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, {riga(3, u"c"_s, 3), riga(4, u"d"_s, 4)}).ok);
    const QByteArray keyDopo = leggi(key());
    const QByteArray arcDopo = leggi(arc());
    ASSERT_EQ(LeggiFileChiaviEC(keyDopo).record.at(0).PrimoMovimento, 2);
    const int slot = SlotEstratti(m_arc->TipoArc7);

    // letto restores the old files and lets workstation 2 hold the slot. At this workstation's
    // first wait, workstation 2 writes the new files and releases, so the reader must wait and
    // then find the rewritten key.
    const auto letto = [&](const std::function<std::vector<QString>()>& leggiEstratto) {
        scrivi(key(), keyPrima);
        scrivi(arc(), arcPrima);
        int avvia[2];
        int tenuto[2];
        if (::pipe(avvia) != 0 || ::pipe(tenuto) != 0)
            return std::vector<QString>{u"pipe"_s};
        const pid_t altra = ::fork();
        if (altra == 0) {
            base::impostazioni().NumPostazione = 2;
            char c = 0;
            if (base::BloccaSlotMultiUt(slot, false) != 0 || ::write(tenuto[1], "1", 1) != 1 ||
                ::read(avvia[0], &c, 1) != 1)
                ::_exit(1);
            QFile k(key());
            QFile a(arc());
            const bool scritto = k.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                                 k.write(keyDopo) == keyDopo.size() &&
                                 a.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                                 a.write(arcDopo) == arcDopo.size();
            k.close();
            a.close();
            base::LiberaSlotMultiUt(slot, true, false);
            ::_exit(scritto ? 0 : 2);
        }
        char c = 0;
        const bool preso = ::read(tenuto[0], &c, 1) == 1;
        bool finita = false;
        // This workstation finds the slot held: the other one ends its rewrite meanwhile.
        base::statoMultiutente().wait = [&](double) {
            if (finita)
                return;
            finita = true;
            (void)::write(avvia[1], "1", 1);
            int stato = 0;
            ::waitpid(altra, &stato, 0);
        };
        // If the slot was never taken, the result is "slot", just as failed pipes give "pipe", so
        // the comparison fails and shows which.
        std::vector<QString> out = preso ? leggiEstratto() : std::vector<QString>{u"slot"_s};
        if (!finita) {
            (void)::write(avvia[1], "1", 1);
            ::waitpid(altra, nullptr, 0);
        }
        base::statoMultiutente().wait = [](double) {};
        for (int fd : {avvia[0], avvia[1], tenuto[0], tenuto[1]})
            ::close(fd);
        EXPECT_TRUE(finita) << "the slot was not waited for";
        return out;
    };
    // The new key's first movement is 2, so the loaded statement must be c, d, and
    // LeggiChiaveEstratto must return 2.
    EXPECT_EQ(letto([&] { return descrizioni(*e); }), (std::vector<QString>{u"c"_s, u"d"_s}));
    EXPECT_EQ(letto([&] {
                  return std::vector<QString>{QString::number(LeggiChiaveEstratto(*m_arc, *e))};
              }),
              std::vector<QString>{u"2"_s});
}

// Issue 106: a posting whose statement could not be read (another workstation held the
// statements, and the user stopped waiting) went on as if the statement were empty: once the
// slot was free it wrote the new movement alone over the customer's chain, and the earlier
// movements were gone. A statement that is there and was not read is left as it is and the
// posting fails, to be done again.
TEST_F(DuePostazioni, Issue106_AStatementNotReadIsNeverWrittenOverByThePosting)
{
    archive::ELEM* e = elemento(1);
    // CreatoEC_Ok is set, so the posting does not take the movement file for one never made.
    m_arc->DAT.CreatoEC_Ok = true;
    ASSERT_TRUE(SalvaEstratto(*m_arc, *e, {riga(1, u"a"_s, 1), riga(2, u"b"_s, 2)}).ok);
    const QByteArray arcPrima = leggi(arc());
    const int slot = SlotEstratti(m_arc->TipoArc7);

    // "No" to each "Archivio occupato, riprovare": the keys and the statement are not read.
    // The other workstation lets the slot go at the next wait.
    base::RecordingPresenter rec;
    base::ScopedPresenter presenter(&rec);
    // Two "No" answers, one for each busy question, leave the keys and the statement unread. The
    // posting must fail, and the movement file must keep its bytes.
    const platform::Result r = conSlotTenuto(slot, {base::RispostaNo, base::RispostaNo}, rec, [&] {
        return AggiornaEstrattoConto(*m_arc, e, SalvaContestoDoc(), 3, 3, 2024, 2024, u"nuovo"_s,
                                     u"Fatt. 9"_s, 10, 0, 9, 0, 0);
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(leggi(arc()), arcPrima) << rec.texts().join(u" | "_s).toStdString();
    CaricaChiaviEstrattiConto(*m_arc, false, false);
    EXPECT_EQ(descrizioni(*e), (std::vector<QString>{u"a"_s, u"b"_s}));
}

// Issue 109: a statement whose last change a crash cut short, and that could not be settled
// before reading (another workstation held the statements and the user stopped waiting), was
// read as an empty chain of a file that opened: the posting then saved the new movement alone,
// and its save, settling the mark first, wrote it over the customer's earlier movements.
TEST_F(DuePostazioni, Issue109_AStatementNotSettledBeforeReadingIsNeverWrittenOverByThePosting)
{
    archive::ELEM* e = elemento(1);
    m_arc->DAT.CreatoEC_Ok = true;
    ASSERT_TRUE(
        SalvaEstratto(*m_arc, *e, {riga(1, u"a"_s, 1), riga(2, u"b"_s, 2), riga(3, u"c"_s, 3)}).ok);
    const QString rip = NomeFileEstrattoConto(1, u"RIP"_s);
    const QByteArray k0 = leggi(key());
    const QByteArray a0 = leggi(arc());
    std::map<QString, QByteArray> dopoIlTaglio;
    // Kill steps are tried in turn until one leaves the RIP mark; the files as that kill left them
    // are then saved.
    for (int passo = 1; passo < 40 && dopoIlTaglio.empty(); ++passo) {
        scrivi(key(), k0);
        scrivi(arc(), a0);
        QFile::remove(rip);
        (void)testsupport::runInChild([&](QByteArray&) {
            platform::injectFileFault(passo, platform::FileFault::Kill);
            return SalvaEstratto(*m_arc, *e, {riga(4, u"x"_s, 4)}).ok ? 0 : 1;
        });
        if (QFile::exists(rip))
            for (const QString& f : {key(), arc(), rip})
                dopoIlTaglio[f] = leggi(f);
    }
    ASSERT_FALSE(dopoIlTaglio.empty()) << "no save left its mark";
    // The statement as settling the mark makes it, read here with the slot free; the marked files
    // are restored afterwards.
    const std::vector<QString> sistemata = descrizioni(*e);
    ASSERT_FALSE(sistemata.empty());
    for (const auto& [f, b] : dopoIlTaglio)
        scrivi(f, b);
    const int slot = SlotEstratti(m_arc->TipoArc7);
    // "No" to "Archivio occupato, riprovare" at each settling (the keys', then the
    // statement's); the other workstation then lets the statements go, so the reading itself
    // finds them free.
    base::RecordingPresenter rec;
    base::ScopedPresenter presenter(&rec);
    const platform::Result r = conSlotTenuto(slot, {base::RispostaNo, base::RispostaNo}, rec, [&] {
        return AggiornaEstrattoConto(*m_arc, e, SalvaContestoDoc(), 3, 3, 2024, 2024, u"nuovo"_s,
                                     u"Fatt. 9"_s, 10, 0, 9, 0, 0);
    });
    // The posting must fail. Settling afterwards must give the same statement as before, not the
    // lone new movement.
    EXPECT_FALSE(r.ok) << rec.texts().join(u" | "_s).toStdString();
    base::statoMessaggi().RispostaAutomaticaOk = true;
    EXPECT_EQ(descrizioni(*e), sistemata) << rec.texts().join(u" | "_s).toStdString();
}

// Issue 106: the same for a personal price list. A list whose change a crash cut short could
// not be settled before reading (another workstation held the lists, and the user stopped
// waiting) read as empty, and a posting that makes lists for every customer then wrote the
// document's rows alone as the customer's list. Such a list is left as it is and the posting
// fails.
TEST_F(DuePostazioni, Issue106_APriceListNotReadIsNeverWrittenOverByThePosting)
{
    // The slot of the personal price lists, which workstation 2 holds during the posting.
    constexpr int slotListini = 107;
    const auto listino = [](std::int32_t cliente) {
        std::vector<QString> c;
        for (const RigaListino& r : CaricaListino(1, cliente, false))
            c.push_back(r.CodArt);
        return c;
    };
    RigaListino r;
    r.PRZ = 1;
    r.Giorno = r.Mese = 1;
    r.Anno = 2024;
    std::vector<RigaListino> vecchia(2, r);
    vecchia[0].CodArt = u"A"_s;
    vecchia[1].CodArt = u"B"_s;
    // Customer 3's list starts out with articles A and B.
    ASSERT_TRUE(SalvaListino(1, 3, vecchia).ok);
    const QString key = NomeFileListino(1, u"KEY"_s);
    const QString dtt = NomeFileListino(1, u"DTT"_s);
    const QString rip = NomeFileListino(1, u"RIP"_s);
    const QByteArray k0 = leggi(key);
    const QByteArray d0 = leggi(dtt);
    // A save killed once its mark is down: the mark is there for the next reader to settle.
    std::map<QString, QByteArray> dopoIlTaglio;
    for (int passo = 1; passo < 40 && dopoIlTaglio.empty(); ++passo) {
        scrivi(key, k0);
        scrivi(dtt, d0);
        QFile::remove(rip);
        std::vector<RigaListino> nuova = vecchia;
        nuova[0].CodArt = u"C"_s;
        (void)testsupport::runInChild([&](QByteArray&) {
            platform::injectFileFault(passo, platform::FileFault::Kill);
            return SalvaListino(1, 3, nuova).ok ? 0 : 1;
        });
        if (QFile::exists(rip))
            for (const QString& f : {key, dtt, rip})
                dopoIlTaglio[f] = leggi(f);
    }
    ASSERT_FALSE(dopoIlTaglio.empty()) << "no save left its mark";
    // What the list reads once the mark is settled.
    const std::vector<QString> sistemata = listino(3);
    ASSERT_FALSE(sistemata.empty());
    for (const auto& [f, b] : dopoIlTaglio)
        scrivi(f, b);

    // "No" to "Archivio occupato, riprovare" while reading; the other workstation lets the
    // lists go at the next wait.
    base::RecordingPresenter rec;
    base::ScopedPresenter presenter(&rec);
    // One "No" for the list's busy question. The posting then fails, and the list must settle to
    // what it would have been anyway.
    const platform::Result esito = conSlotTenuto(slotListini, {base::RispostaNo}, rec, [&] {
        return AggiornaListinoPersonale(1, 3, 2, {{u"Z"_s, 5, 0, 0, 0, 5}}, 3, 3, 2024);
    });
    EXPECT_FALSE(esito.ok) << rec.texts().join(u" | "_s).toStdString();
    base::statoMessaggi().RispostaAutomaticaOk = true;
    EXPECT_EQ(listino(3), sistemata) << rec.texts().join(u" | "_s).toStdString();
}

TEST_F(DuePostazioni, TwoWorkstationsPostingToOneCustomerLoseNothingAndKeepTheChains)
{
    constexpr int turni = 12;
    // Workstation 2 runs in a forked process that runs postazione in its own child. It exits with
    // that child's code, or 99 if the child did not exit normally.
    const pid_t altra = ::fork();
    if (altra == 0) {
        const testsupport::ChildOutcome o =
            testsupport::runInChild([&](QByteArray&) { return postazione(2, 3, turni); });
        ::_exit(o.exited ? o.exitCode : 99);
    }
    const testsupport::ChildOutcome mia =
        testsupport::runInChild([&](QByteArray&) { return postazione(1, 2, turni); });
    int stato = 0;
    ::waitpid(altra, &stato, 0);
    ASSERT_TRUE(mia.exited);
    EXPECT_EQ(mia.exitCode, 0);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);

    std::vector<QString> a, b;
    for (int i = 0; i < turni; ++i) {
        a.push_back(u"A"_s + QString::number(i));
        b.push_back(u"B"_s + QString::number(i));
    }
    std::vector<QString> entrambe = a;
    entrambe.insert(entrambe.end(), b.begin(), b.end());
    for (std::vector<QString>* v : {&a, &b, &entrambe})
        std::sort(v->begin(), v->end());

    // Every movement of both workstations is in its customer's chain, and every record in
    // use belongs to one chain.
    EXPECT_EQ(catenaDalFile(1), entrambe);
    EXPECT_EQ(catenaDalFile(2), a);
    EXPECT_EQ(catenaDalFile(3), b);
    const std::vector<MovimentoEstratto> tutti = movimenti();
    // Each turn adds four live movements, two per workstation, so 4 × 12 = 48 records must be in
    // use.
    EXPECT_EQ(std::count_if(tutti.begin(), tutti.end(),
                            [](const MovimentoEstratto& m) { return m.Stato == 'N'; }),
              4 * turni);
    CaricaChiaviEstrattiConto(*m_arc, false, false);
    std::vector<QString> caricati = descrizioni(*elemento(1));
    std::sort(caricati.begin(), caricati.end());
    EXPECT_EQ(caricati, entrambe);

    // The price list holds one row per article of both workstations, each record once.
    std::vector<QString> codici;
    for (const RigaListino& r : CaricaListino(1, 1, false))
        codici.push_back(r.CodArt);
    std::sort(codici.begin(), codici.end());
    EXPECT_EQ(codici, entrambe);
    const QByteArray dtt = leggi(NomeFileListino(1, u"DTT"_s));
    int inUso = 0;
    // The loop skips the first record of the detail file. Each live record of customer 1 counts,
    // two per turn.
    for (qint64 i = LunghezzaDettaglioLP; i + LunghezzaDettaglioLP <= dtt.size();
         i += LunghezzaDettaglioLP) {
        DettaglioListino d;
        ASSERT_TRUE(LeggiDettaglioLP(dtt.sliced(i, LunghezzaDettaglioLP), d).ok);
        inUso += d.Stato == 'N' && d.Proprietario == 1;
    }
    EXPECT_EQ(inUso, 2 * turni);
}

}  // namespace

// Issue 109: the archive's "movement file made" flag was set only by a save that went through;
// a posting that opened the movement file and then failed left it off, and when the file was
// gone at the next posting the user was asked "Archivio E/C Vuoto, Lo creo" as on a first
// posting. The flag is set once the movement file has been opened: the next posting asks only
// the file's own creation question.
TEST_F(EstrattiConto, Issue109_OnceTheMovementFileWasOpenedAMissingOneIsAskedForAsAFile)
{
    // Another workstation's statements: the movement file is there.
    archive::ELEM* altro = aggiungi(1);
    // Customer 1's save creates both files. CreatoEC_Ok is then cleared, to see whether the
    // failing posting sets it again.
    ASSERT_TRUE(SalvaEstratto(*m_arc, *altro, {riga(1, u"a"_s)}).ok);
    m_arc->DAT.CreatoEC_Ok = false;
    archive::ELEM* e = aggiungi(2);
    base::statoMessaggi().RispostaAutomaticaOk = false;
    base::RecordingPresenter rec;
    const base::ScopedPresenter guardia(&rec);
    // The posting opens the movement file, and its save fails on a key file cut short.
    QByteArray chiavi = leggi(key());
    // One extra byte leaves the key file short of a whole number of records, so the posting's save
    // fails after the movement file has been opened.
    scrivi(key(), chiavi + "x");
    EXPECT_FALSE(AggiornaEstrattoConto(*m_arc, e, SalvaContestoDoc(), 5, 3, 2024, 2024,
                                       u"Ns Fattura"_s, u"12"_s, 100.5, 0, 12, 0, 1)
                     .ok);
    // The flag is set even though the posting failed, and no "E/C Vuoto" question was asked.
    EXPECT_TRUE(m_arc->DAT.CreatoEC_Ok);
    EXPECT_TRUE(rec.texts().filter(u"E/C Vuoto"_s).isEmpty());
    // The files are gone: only the files' own questions are asked, and a Si makes them.
    ASSERT_TRUE(QFile::remove(arc()));
    ASSERT_TRUE(QFile::remove(key()));
    rec.clear();
    // Two "Si" answers, one for each file's creation question: the movement file first, then the
    // key file.
    rec.answers = {base::RispostaSi, base::RispostaSi};
    EXPECT_TRUE(AggiornaEstrattoConto(*m_arc, e, SalvaContestoDoc(), 5, 3, 2024, 2024,
                                      u"Ns Fattura"_s, u"12"_s, 100.5, 0, 12, 0, 1)
                    .ok);
    EXPECT_EQ(rec.texts(), (QStringList{u"Archivio Estratti Conto vuoto, lo creo?"_s,
                                        u"Archivio Key Estratti Conto vuoto, lo creo?"_s}));
    EXPECT_EQ(descrizioni(*e).size(), 1u);
}
