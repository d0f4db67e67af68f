/*
 * Builds a fresh data tree in a temporary folder before each test, points every base folder into
 * it and writes a chart of six accounts. It also makes type 1 of 2024 the current document set.
 * Helpers write invoices into that current archive and read their headers back. Others build
 * options for printing a range with the first note and deadlines updated, and read the month and
 * deadline files that update writes. Global state and the presenter are cleared after each test.
 */
#pragma once

// Invoices of type 1 in an archive of a temporary data tree, with a cash book of six accounts.

#include "base/cartelle.h"
#include "base/presenter.h"
#include "cashbook/progressivi.h"
#include "docprint/stampa_documenti.h"
#include "docstore/archivio_doc.h"
#include "docstore/stato_documenti.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace docprinttest {

using namespace Qt::StringLiterals;
using namespace docprint;
using testsupport::readBytes;
using testsupport::writeBytes;

class DocumentiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Cleared first, so the folders and document state set below are the only ones in effect.
        platform::resetAllState();
        const QString root = m_dir.path() + u"/"_s;
        for (const char* sub : {"Dati", "Dati/Sys", "Conti", "PrimaNota", "Param", "Scambio", "Tmp",
                                "Altri", "Scadenze"})
            QDir().mkpath(root + QString::fromLatin1(sub));
        base::Cartelle& c = base::cartelle();
        c.CartellaBase = root;
        c.CartellaDati = root + u"Dati/"_s;
        c.CartellaDatiSys = root + u"Dati/Sys/"_s;
        c.CartellaContiPN = root + u"Conti/"_s;
        c.CartellaPrimaNota = root + u"PrimaNota/"_s;
        c.CartellaParametri = root + u"Param/"_s;
        c.CartellaScambio = root + u"Scambio/"_s;
        c.CartellaTmp = root + u"Tmp/"_s;
        c.CartellaAltri = root + u"Altri/"_s;
        c.CartellaScadenze = root + u"Scadenze/"_s;
        base::setPresenter(&m_rec);
        QByteArray conti;
        for (int i = 1; i <= 6; ++i)
            conti += "CS00" + QByteArray::number(i) + "\r\nConto " + QByteArray::number(i) + "\r\n";
        writeBytes(c.CartellaContiPN + u"Conti.Dat"_s, conti);
        cashbook::LoadNumProgrPNota(true);

        docstore::StatoDocumenti& s = docstore::stato();
        s.TipoDocCorrente = 1;
        s.AnnoDocCorrente = 2024;
        // Lock waits are kept at 200 ms here and in every ImpostazioniArchivio the helpers build.
        s.attesaBloccoMs = 200;
        // Taken after the type and year are set, so the helpers work on that current archive.
        m_a = docstore::ArchivioCorrente();
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    /// Invoice n of customer "Cliente n", dated the nth of April (May for mese 5).
    void scriviFattura(int n, int mese = 4, bool notaCredito = false)
    {
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        t.NUM_FATT = n;
        t.ALFN_FATT2 = QString::number(n);
        t.NOMECLIFATT = 100 + n;
        t.DGG = std::uint16_t(n);
        t.DMM = std::uint16_t(mese);
        t.DAA = 2024;
        t.DestFattNom1 = u"Cliente"_s + QString::number(n);
        t.NomeDoc = u"Fattura"_s;
        t.TOT_FATTURA = 122;
        t.TOT_IMPOSTA = 22;
        t.NotaCreditoOk = notaCredito;
        t.sScadDoc = u"1|30/06/2024|122|"_s;
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        key.NOMECLIFATT = t.NOMECLIFATT;
        docstore::RigheDoc righe;
        docstore::ImpostazioniArchivio imp;
        imp.attesaBloccoMs = 200;
        // Saves the whole document with no rows; a failed save stops the test.
        ASSERT_TRUE(docstore::SalvaDocumento(m_a, n, testata, key, righe, docstore::ParteDoc::Tutto,
                                             true, imp)
                        .esito.ok);
    }

    docstore::Rec_TestFatt2v testata(int n) const
    {
        docstore::ImpostazioniArchivio imp;
        imp.attesaBloccoMs = 200;
        return docstore::LeggiTestataDoc(m_a, n, imp).doc.testata.REC;
    }

    // A range from da to a rather than one document, with a as the last existing one, aggiorna and
    // nonStampare set, no pause, and both the first note and the deadlines selected.
    OpzioniLavoroStampa opzioni(int da, int a) const
    {
        OpzioniLavoroStampa o;
        o.filtri.unSoloDocumento = false;
        o.filtri.da = da;
        o.filtri.a = a;
        o.filtri.ultimoEsistente = a;
        o.aggiorna = true;
        o.nonStampare = true;
        o.pausaSecondi = 0;
        o.agg.primaNota = true;
        o.agg.scadenzario = true;
        return o;
    }

    QByteArray mese(const QString& conto, int m) const
    {
        // The file name is built from the month and account, e.g. conto "CS001" and m = 4 read
        // "M04000CS001.24" in the first-note folder.
        return readBytes(base::cartelle().CartellaPrimaNota + u"M"_s +
                         QString::number(m).rightJustified(2, u'0') + u"000"_s + conto + u".24"_s);
    }
    QByteArray scadenze() const
    {
        return readBytes(base::cartelle().CartellaScadenze + u"GSCA0001.DAT"_s);
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    docstore::ArchivioDoc m_a;
};

}  // namespace docprinttest
