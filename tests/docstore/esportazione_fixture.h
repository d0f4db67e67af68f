/*
 * Provides the setup for export tests. Each test gets a fresh temporary folder as the parameter
 * folder, a recording presenter and archive settings. Helpers name a document archive of a given
 * type in that folder, save a document into it, and list the files an export wrote there.
 * archivioAnagrafiche separately builds an in-memory customers or suppliers archive whose records
 * hold the given fields.
 */
#pragma once

// A document archive and a customers or suppliers archive written by the export tests.

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "base/cartelle.h"
#include "base/presenter.h"
#include "docstore/archivio_doc.h"
#include "docstore/lettura_esportazione.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"
#include "support/print_qstring.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

// Lets gtest print QByteArray values as quoted text in failure messages; it sits in Qt's namespace
// so argument-dependent lookup finds it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << '"' << b.toStdString() << '"';
}

namespace esportazionetest {

/// A customer or supplier: its internal code and its fields by standard number.
struct Anagrafica {
    int codice;
    std::map<int, QString> campi;
};

/// An archive whose field numbers 1..60 are 20-character fields side by side, field n at
/// position n.
inline std::unique_ptr<archive::RecArchivio> archivioAnagrafiche(
    archive::Tarchivio tipo, std::initializer_list<Anagrafica> elementi)
{
    // Only AFornitori7 is named FORNITORI; every other type gets CLIENTI.
    auto arc = archive::CreaDescrittoreArchivio(tipo, tipo == archive::AFornitori7
                                                          ? QStringLiteral("FORNITORI")
                                                          : QStringLiteral("CLIENTI"));
    // Clears the field table first, so only the layout set below defines the fields.
    archive::AzzeraTabellaCampi(arc->DatiCampi);
    constexpr int campi = 60;
    constexpr int larghezza = 20;
    for (int n = 1; n <= campi; ++n) {
        archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(n)];
        f.NomeCampo = QStringLiteral("Campo ") + QString::number(n);
        // Positions are 1-based: field 1 starts at 1, field 2 at 21 and field 60 at 1181, so the
        // 60 fields exactly fill a 1200-character record.
        f.InizioCampo = 1 + (n - 1) * larghezza;
        f.LunghCampo = larghezza;
        // Entry n of CorrCampiDef3 holds n, so standard number n leads to field n.
        arc->DAT.CorrCampiDef3[std::size_t(n)] = n;
    }
    arc->Arita = campi;
    archive::ELEM* ultimo = nullptr;
    for (const Anagrafica& a : elementi) {
        archive::ELEM* e = archive::newElement(*arc);
        archive::REC_254 rec;
        // Each record starts as 1200 spaces, so fields missing from campi stay blank.
        rec.s = QByteArray(campi * larghezza, ' ');
        for (const auto& [n, valore] : a.campi)
            archive::ScriviCampoPos(arc.get(), rec, valore, n);
        archive::ImpostaTestoElemento(e, rec);
        e->CodiceInt = a.codice;
        // Elements are chained in the order given: ultimo starts null, and each new element goes
        // after the previous one.
        archive::linkAfter(*arc, ultimo, e);
        ultimo = e;
    }
    return arc;
}

class EsportazioneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Clears state left by earlier tests before the parameter folder is pointed at this test's
        // temporary directory.
        platform::resetAllState();
        base::cartelle().CartellaParametri = m_dir.path() + QStringLiteral("/");
        base::setPresenter(&m_presenter);
        // Every test of this fixture runs with attesaBloccoMs at 200.
        m_imp.attesaBloccoMs = 200;
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    /// The archive of type tipo, year 2024, series serie.
    docstore::ArchivioDoc archivio(int tipo, int serie = 0) const
    {
        return docstore::ArchivioDoc{tipo, 2024, serie, 1, m_dir.path() + QStringLiteral("/")};
    }

    void salva(const docstore::ArchivioDoc& a, int pos, docstore::DocumentoEsportato d)
    {
        docstore::FileRec_TestFatt2v t;
        t.REC = d.testata;
        docstore::RecKeyDoc key;
        key.NOMECLIFATT = d.testata.NOMECLIFATT;
        // An ASSERT inside a void helper returns only from the helper, so the calling test carries
        // on unless it checks for fatal failures.
        ASSERT_TRUE(docstore::SalvaDocumento(a, pos, t, key, d.righe, docstore::ParteDoc::Tutto,
                                             false, m_imp)
                        .esito.ok);
    }

    QString percorso(const QString& nome) const { return m_dir.path() + u'/' + nome; }

    /// The files of the folder other than the archive's.
    QStringList fileEsportazione() const
    {
        QStringList out;
        const auto voci = QDir(m_dir.path()).entryList(QDir::Files);
        for (const QString& f : voci) {
            // Names holding an underscore are left out as the archive's own files; every other
            // file in the folder is returned.
            if (!f.contains(u'_'))
                out << f;
        }
        return out;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    docstore::ImpostazioniArchivio m_imp;
};

}  // namespace esportazionetest
