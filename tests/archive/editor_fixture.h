/*
 * Builds a real archive on disk for record-editor tests and opens the editor on it without a
 * window. EditorTest fixes today's date, points the other-files folder into the test directory and
 * creates the four archive descriptors. creaArchivio writes a structure file and a record file
 * from a list of CampoEditor and rows of values, then loads them through CaricaArchivi. Afterwards
 * recordFile reads the stored records back, and apriEditor sets the editor's shared state and
 * loads its grids. Both read the field list and kind kept by the last creaArchivio call.
 */
#pragma once

// Archives on disk for the record editor's tests: a structure file and records written by
// the test, loaded as the program loads them, and the editor's state reset.

#include "archive/caricamento.h"
#include "archive/file_a1r.h"
#include "archive/inserimento.h"
#include "archive/struttura.h"
#include "archivi_scritti.h"
#include "archivio_fixture.h"
#include "base/date.h"

#include <QDate>
#include <QDir>

#include <vector>

namespace editortest {

// One field of a test archive: nome and lunghezza give its name and width, and numok, arrnm,
// formula and tpInfo are copied as they are into NUMOK, ARRNM, LFORM and TpInfo of the structure.
struct CampoEditor {
    const char* nome;
    int lunghezza;
    int numero = 0;  ///< standard number mapped to the field, 0 for none
    int numok = 0;
    int arrnm = 0;
    const char* formula = "";
    int tpInfo = 0;
};

/// Records of kind 7: one 254-byte text each.
inline constexpr int kTipoRecord = 7;

class EditorTest : public archiviotest::ArchivioTest {
protected:
    // The day is fixed before ImpostaDataLavoro is called, so date-dependent output is the same on
    // every run. The personnel archive is created under the name PERSONALE, which nomeFile returns
    // by default.
    void SetUp() override
    {
        ArchivioTest::SetUp();
        base::statoDate().oggiFisso = QDate(2026, 3, 15);
        base::ImpostaDataLavoro();
        base::cartelle().CartellaAltri = m_dir.path() + QStringLiteral("/Altri/");
        QDir().mkpath(base::cartelle().CartellaAltri);
        archive::CreaDescrittoriArchivi(QStringLiteral("PERSONALE"));
    }

    // Each kind not listed, the personnel kind included, falls to PERSONALE, the name SetUp gives
    // the fourth descriptor.
    static QString nomeFile(archive::Tarchivio tipo)
    {
        switch (tipo) {
            case archive::AArticoli78:
                return QStringLiteral("ARTICOLI");
            case archive::AClienti7:
                return QStringLiteral("CLIENTI");
            case archive::AFornitori7:
                return QStringLiteral("FORNITOR");
            default:
                return QStringLiteral("PERSONALE");
        }
    }

    // Returns the descriptor held in the global archive state, not a copy, so changes made through
    // it are seen by the editor.
    static archive::RecArchivio* archivio(archive::Tarchivio tipo)
    {
        archive::StatoArchivi& s = archive::statoArchivi();
        switch (tipo) {
            case archive::AArticoli78:
                return s.ArchArticoli.get();
            case archive::AClienti7:
                return s.ArchClienti.get();
            case archive::AFornitori7:
                return s.ArchFornitori.get();
            default:
                return s.ArchPersonale.get();
        }
    }

    /// The values side by side, each padded to its field's length.
    QByteArray testo(const QStringList& valori) const
    {
        // leftJustified with truncation pads each value with blanks and cuts a longer one, so the
        // text is always the sum of the field widths. A missing value becomes all blanks: fields
        // of 6 and 12 with {"C1"} give "C1" plus 16 blanks.
        QByteArray out;
        for (std::size_t i = 0; i < m_campi.size(); ++i)
            out += valori.value(qsizetype(i))
                       .toLatin1()
                       .leftJustified(m_campi[i].lunghezza, ' ', true);
        return out;
    }

    /// Writes and loads the archive of the kind with the fields and records given.
    archive::RecArchivio& creaArchivio(archive::Tarchivio tipo, std::vector<CampoEditor> campi,
                                       const std::vector<QStringList>& righe)
    {
        // Stored first because testo and recordFile read m_campi and m_tipo.
        m_campi = campi;
        m_tipo = tipo;
        archive::StrutturaArchivio s;
        archive::AzzeraTabellaCampi(s.DatiCampi);
        // Fields are laid end to end from offset 1: widths 6 and 12 start at 1 and 7.
        int inizio = 1;
        for (std::size_t i = 0; i < campi.size(); ++i) {
            // Field slots are 1-based, and slot 0 is left as AzzeraTabellaCampi set it.
            archive::INF_CAMPI& f = s.DatiCampi[i + 1];
            f.NomeCampo = QString::fromUtf8(campi[i].nome);
            f.InizioCampo = inizio;
            f.LunghCampo = campi[i].lunghezza;
            f.NUMOK = campi[i].numok;
            f.ARRNM = campi[i].arrnm;
            f.LFORM = QString::fromUtf8(campi[i].formula);
            f.TpInfo = campi[i].tpInfo;
            f.NFTAB = QStringLiteral("T_") + QString::number(i + 1);
            inizio += campi[i].lunghezza;
        }
        s.Arita = int(campi.size());
        s.TP_ARC = kTipoRecord;
        s.NUMARCH = int(tipo) + 1;
        archiviotest::scriviStruttura(nomeFile(tipo), s);
        std::vector<archive::ArchiveRecord> record;
        for (std::size_t i = 0; i < righe.size(); ++i)
            record.push_back({std::int32_t(i + 1), 'R', testo(righe[i])});
        archiviotest::scriviRecord(nomeFile(tipo), kTipoRecord, record);
        archive::RecArchivio& arc = *archivio(tipo);
        // The load is expected to return false for this written archive.
        EXPECT_FALSE(archive::CaricaArchivi(tipo, true));
        // The standard-number map is written after the load, into the descriptor the load filled.
        // Fields with numero 0 stay unmapped.
        for (std::size_t i = 0; i < campi.size(); ++i)
            if (campi[i].numero > 0)
                arc.DAT.CorrCampiDef3[std::size_t(campi[i].numero)] = int(i + 1);
        arc.DAT.TipoArchArticoliOk = tipo == archive::AArticoli78;
        return arc;
    }

    /// The records of the archive's file as they are now.
    std::vector<archive::ArchiveRecord> recordFile() const
    {
        // Reads the A1R file of the last archive created. A failed parse is reported but does not
        // stop the test; whatever records were parsed are returned.
        const archive::RecordFile f = archive::parseRecordFile(
            kTipoRecord, readBytes(archivi(nomeFile(m_tipo) + QStringLiteral(".A1R"))));
        EXPECT_TRUE(f.status.ok);
        return f.records;
    }

    /// The editor opened on the archive in a mode, without a window, on elemento.
    static void apriEditor(archive::RecArchivio& arc, int modo, archive::ELEM* elemento = nullptr)
    {
        // The archive and element are put in the shared state before the mode is set. Fields are
        // spread over pages and the grids prepared before the record text exists. The text comes
        // from the element, or is emptied when there is none, and only then are the grids loaded
        // from it.
        archive::StatoInser& s = archive::statoInser();
        s.ArchivioInser = &arc;
        s.ElementoInser = elemento;
        archive::ImpostaModoInser(modo);
        archive::DistribuisciCampiPagine();
        archive::PreparaGriglieInser();
        if (elemento)
            archive::TestoElemento(elemento, s.TestoRecordInser);
        else
            archive::AzzeraTestoRecord(s.TestoRecordInser, false);
        archive::CaricaGriglieInser();
    }

    std::vector<CampoEditor> m_campi;
    archive::Tarchivio m_tipo = archive::AClienti7;
};

}  // namespace editortest
