/*
 * Sets up a letters test on top of the archive fixture: a fixed working date of 3 February 2024,
 * two signature lines, and a customers archive of five fields with three records, the third
 * without an e-mail address. aggiungi links records in the order of its calls, and prepara
 * computes the keys of one record chosen by its position.
 */
#pragma once

// A customers archive with a few records and the letters state reset.

#include "archive/archivio_fixture.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "mail/chiavi_lettere.h"
#include "mail/domande_lettere.h"
#include "mail/modelli_lettere.h"
#include "support/print_qstring.h"

#include <QStringList>

#include <memory>
#include <ostream>

namespace letteretest {

class LettereTest : public archiviotest::ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        base::StatoDate& d = base::statoDate();
        d.GiornoLavoro = 3;
        d.MeseLavoro = 2;
        d.AnnoLavoro = 2024;
        base::impostazioni().Firma1 = QStringLiteral("Il titolare");
        base::impostazioni().Firma2 = QStringLiteral("Mario Bianchi");
        m_arc = archive::CreaDescrittoreArchivio(archive::AClienti7, QStringLiteral("CLIENTI"));
        archiviotest::impostaCampi(
            *m_arc,
            {{"Codice", 6}, {"Nome", 20}, {"Ragione Sociale", 30}, {"Citta", 20}, {"Email", 30}});
        // Field 5 is Email, counting from 1 as ScriviCampoPos does in aggiungi.
        m_arc->DAT.iNcEmail = 5;
        aggiungi({"000001", "Rossi", "Rossi Srl", "Milano", "rossi@example.com"});
        aggiungi({"000002", "Verdi", "Verdi & C. Sas", "Roma", "verdi@example.com"});
        aggiungi({"000003", "Neri", "Neri Spa", "Torino", ""});
    }

    void aggiungi(std::initializer_list<const char*> valori)
    {
        archive::ELEM* e = archive::newElement(*m_arc);
        archive::AzzeraTestoRecord(e->STR_ELEM, true);
        // Positions start at 1, because the pre-increment gives the first value position 1.
        int pos = 0;
        for (const char* v : valori)
            archive::ScriviCampoPos(m_arc.get(), e->STR_ELEM, QString::fromUtf8(v), ++pos);
        // m_ultimo is null for the first record, and only that first call sets PElemtr.
        archive::linkAfter(*m_arc, m_ultimo, e);
        m_ultimo = e;
        if (!m_arc->PElemtr)
            m_arc->PElemtr = e;
    }

    /// Prepares the key lists for the n-th element (0-based).
    void prepara(int n, const QString& data = QStringLiteral("10/02/2024"), int progressivo = 0)
    {
        archive::ELEM* e = m_arc->PE;
        // Follows Psucc n times from PE; past the end, the element passed on is null.
        for (int i = 0; i < n && e; ++i)
            e = e->Psucc;
        mail::PreparaChiaviElemento(m_arc.get(), e, {data, progressivo});
    }

    std::unique_ptr<archive::RecArchivio> m_arc;
    archive::ELEM* m_ultimo = nullptr;
};

}  // namespace letteretest
