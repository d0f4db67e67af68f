/*
 * Fixtures for the electronic-invoice tests. Builders make an invoice row, the firm and the
 * customer. A Documento has its totals worked out by fatturaDi and is then turned into a FatturaFE
 * dated 15 January 2025 with sending number 00007. FeTest loads the ordinary and simplified
 * schemas once per suite and gives each test a recording presenter. The readers take the XML back
 * apart: tra pulls one element's text by string search, leggi gathers line, pension-fund and
 * summary blocks, and sommeTornano checks that they agree to the cent.
 */
#pragma once

// The firm, customer, rows and schemas the electronic-invoice tests write their invoices from,
// and readers of what an invoice says.

#include "base/presenter.h"
#include "docprint/creazione_fe.h"
#include "docstore/documento.h"
#include "docstore/totali_doc.h"
#include "platform/state_reset.h"
#include "support/test_env.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace fixturefe {

using namespace Qt::StringLiterals;

// Importo3 is qta times prezzo with no rounding, e.g. 3 at 2.50 gives 7.5.
inline docstore::ARTC riga(const QString& codice, const QString& descrizione, double qta,
                           double prezzo, double iva)
{
    docstore::ARTC r;
    r.REC.CodArt = codice;
    r.REC.DSCR = descrizione;
    r.REC.QTA1 = qta;
    r.REC.PRZ = prezzo;
    r.REC.IVA3 = iva;
    r.Importo3 = qta * prezzo;
    return r;
}

// The same row with code "S".
inline docstore::ARTC riga(const QString& descrizione, double qta, double prezzo, double iva)
{
    return riga(u"S"_s, descrizione, qta, prezzo, iva);
}

inline docprint::DittaFE ditta(const QString& denominazione = u"Ferramenta Rossi s.n.c."_s)
{
    docprint::DittaFE d;
    d.soggetto.partitaIva = u"01234567890"_s;
    d.soggetto.denominazione = denominazione;
    d.soggetto.indirizzo = u"Via Roma 1"_s;
    d.soggetto.cap = u"20100"_s;
    d.soggetto.comune = u"Milano"_s;
    return d;
}

inline docprint::SoggettoFE cliente()
{
    docprint::SoggettoFE c;
    c.partitaIva = u"09876543210"_s;
    c.denominazione = u"Cliente S.p.A."_s;
    c.indirizzo = u"Corso Italia 5"_s;
    c.cap = u"10100"_s;
    c.comune = u"Torino"_s;
    return c;
}

// A document with its totals worked out, and the invoice to private parties made of it.
struct Documento {
    docstore::Rec_TestFatt2v t;
    docstore::RigheDoc righe;
    docprint::DatiCreazioneFE d;
    docprint::OpzioniIvaFE iva;
};

inline docprint::FatturaFE fatturaDi(Documento& x)
{
    x.t.DGG = 15;
    x.t.DMM = 1;
    x.t.DAA = 2025;
    // A failed calculation is recorded, but the invoice is still built from whatever totals it
    // left.
    EXPECT_TRUE(docstore::CalcolaTotaliDoc(x.t, x.righe, x.iva.totali).ok);
    x.d.RadioButton_Prv6 = true;
    x.d.Ed_CodUf1 = u"0000000"_s;
    x.d.Ed_ProgrFile1 = u"00007"_s;
    docprint::FatturaFE f = docprint::FatturaDaDocumento(x.t, x.righe, x.d, ditta(), cliente(),
                                                         QDate(2025, 1, 15), u"7"_s, {}, {}, x.iva);
    // Set on the result as well, so the sending number is 00007 whatever FatturaDaDocumento filled
    // in.
    f.progressivoInvio = u"00007"_s;
    return f;
}

// The shipped schemas, loaded once per suite, and a recording presenter per test.
class FeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString errore;
        const QString cartella = testsupport::sourceRoot() + u"/data/Altri/SchemiFE/"_s;
        // release hands ownership to the static pointers that TearDownTestSuite deletes; a failed
        // load leaves a null pointer, and then every SetUp stops its test.
        s_ordinaria = docprint::SchemaFE::carica(cartella, false, errore).release();
        s_semplificata = docprint::SchemaFE::carica(cartella, true, errore).release();
    }
    static void TearDownTestSuite()
    {
        delete s_ordinaria;
        delete s_semplificata;
        // Nulled so a later suite's SetUp sees no schema rather than a deleted one.
        s_ordinaria = nullptr;
        s_semplificata = nullptr;
    }
    void SetUp() override
    {
        platform::resetAllState();
        base::setPresenter(&m_rec);
        ASSERT_NE(s_ordinaria, nullptr);
        ASSERT_NE(s_semplificata, nullptr);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    static inline docprint::SchemaFE* s_ordinaria = nullptr;
    static inline docprint::SchemaFE* s_semplificata = nullptr;
    base::RecordingPresenter m_rec;
};

// The text of the volta-th element of that name, "(assente)" when there is none.
inline QString tra(const QByteArray& xml, const char* elemento, int volta = 0)
{
    // Matches only the exact text "<name>", so a tag carrying attributes is not counted.
    const QByteArray apri = QByteArray("<") + elemento + ">";
    const QByteArray chiudi = QByteArray("</") + elemento + ">";
    qsizetype da = -1;
    // Each pass searches from one past the last match. For example, volta = 1 skips the first
    // occurrence and takes the second, and fewer occurrences give "(assente)".
    for (int i = 0; i <= volta; ++i) {
        da = xml.indexOf(apri, da + 1);
        if (da < 0)
            return u"(assente)"_s;
    }
    const qsizetype inizio = da + apri.size();
    // With no closing tag indexOf gives -1, and mid with a negative length takes the rest of the
    // text.
    return QString::fromUtf8(xml.mid(inizio, xml.indexOf(chiudi, inizio) - inizio));
}

// What the XML says, read back element by element.
struct Letta {
    struct Sconto {
        QString tipo, percentuale, importo;
    };
    struct Linea {
        QString aliquota, natura, totale;
        QString quantita, prezzoUnitario;
        std::vector<Sconto> sconti;
    };
    struct Riepilogo {
        QString aliquota, natura, imponibile, imposta, esigibilita;
    };
    std::vector<Linea> linee;
    std::vector<Linea> casse;  // aliquota, natura, importo
    std::vector<Riepilogo> riepilogo;
    QString totaleDocumento;
};

inline Letta leggi(const QByteArray& xml)
{
    Letta l;
    QXmlStreamReader r(xml);
    // blocco names the block being read and is empty outside one. Inside a block, fields go to
    // campi by element name, the last one winning. Outside a block only the document total is
    // kept.
    QString blocco;
    std::map<QString, QString> campi;
    std::vector<Letta::Sconto> sconti;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString n = r.name().toString();
            if (n == u"DettaglioLinee" || n == u"DatiRiepilogo" || n == u"DatiCassaPrevidenziale") {
                blocco = n;
                campi.clear();
                sconti.clear();
            } else if (n == u"ImportoTotaleDocumento") {
                l.totaleDocumento = r.readElementText();
            } else if (blocco == u"DettaglioLinee" && n == u"ScontoMaggiorazione") {
                // Each ScontoMaggiorazione opens a new discount, and the Tipo, Percentuale and
                // Importo after it go to that discount instead of campi.
                sconti.push_back({});
            } else if (blocco == u"DettaglioLinee" && !sconti.empty() &&
                       (n == u"Tipo" || n == u"Percentuale" || n == u"Importo")) {
                const QString v = r.readElementText();
                Letta::Sconto& s = sconti.back();
                (n == u"Tipo" ? s.tipo : n == u"Percentuale" ? s.percentuale : s.importo) = v;
            } else if (!blocco.isEmpty()) {
                campi[n] = r.readElementText();
            }
        } else if (r.isEndElement() && r.name().toString() == blocco) {
            if (blocco == u"DettaglioLinee")
                l.linee.push_back({campi[u"AliquotaIVA"_s], campi[u"Natura"_s],
                                   campi[u"PrezzoTotale"_s], campi[u"Quantita"_s],
                                   campi[u"PrezzoUnitario"_s], sconti});
            else if (blocco == u"DatiCassaPrevidenziale")
                l.casse.push_back({campi[u"AliquotaIVA"_s],
                                   campi[u"Natura"_s],
                                   campi[u"ImportoContributoCassa"_s],
                                   {},
                                   {},
                                   {}});
            else
                l.riepilogo.push_back({campi[u"AliquotaIVA"_s], campi[u"Natura"_s],
                                       campi[u"ImponibileImporto"_s], campi[u"Imposta"_s],
                                       campi[u"EsigibilitaIVA"_s]});
            // Cleared so elements between blocks are not gathered into the next one.
            blocco.clear();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return l;
}

inline qint64 cent(const QString& testo)
{
    bool ok = false;
    const double v = testo.toDouble(&ok);
    EXPECT_TRUE(ok) << testo.toStdString();
    // Rounded to the nearest cent, e.g. "7.50" gives 750. Text that is not a number records a
    // failure and counts as 0.
    return qint64(std::nearbyint(v * 100));
}

// The exchange system's sum check: per rate and nature, the lines and the pension-fund
// contributions add up to the summary's taxable amount, to the cent.
inline void sommeTornano(const Letta& l)
{
    // Keyed by rate and nature. For example, lines of 10.00 and 5.00 at 22.00 with no nature give
    // 1500 cents, which must equal that summary's taxable amount. A key present on one side only
    // makes the maps differ.
    std::map<std::pair<QString, QString>, qint64> righe, riepilogo;
    for (const Letta::Linea& x : l.linee)
        righe[{x.aliquota, x.natura}] += cent(x.totale);
    for (const Letta::Linea& x : l.casse)
        righe[{x.aliquota, x.natura}] += cent(x.totale);
    for (const Letta::Riepilogo& x : l.riepilogo)
        riepilogo[{x.aliquota, x.natura}] += cent(x.imponibile);
    EXPECT_EQ(righe, riepilogo);
}

}  // namespace fixturefe
