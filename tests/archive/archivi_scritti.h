#pragma once

// Archives written by the tests: a structure file and a record file in CartellaArchivi.

#include "archive/archivio.h"
#include "archive/file_a1r.h"
#include "archive/struttura.h"
#include "base/cartelle.h"
#include "platform/save_file.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace archiviotest {

struct CampoScritto {
    const char* nome;
    int lunghezza;
    int numerico = 0;
};

/// Fields side by side from character 1, all active in both views.
inline archive::StrutturaArchivio struttura(std::initializer_list<CampoScritto> campi, int tipo = 0)
{
    archive::StrutturaArchivio s;
    archive::AzzeraTabellaCampi(s.DatiCampi);
    int p = 0;
    int inizio = 1;
    for (const CampoScritto& c : campi) {
        archive::INF_CAMPI& f = s.DatiCampi[std::size_t(++p)];
        f.NomeCampo = QString::fromUtf8(c.nome);
        f.InizioCampo = inizio;
        f.LunghCampo = c.lunghezza;
        f.NUMOK = c.numerico;
        f.NFTAB = QStringLiteral("T_") + QString::number(p);
        inizio += c.lunghezza;
    }
    s.Arita = p;
    s.TP_ARC = tipo;
    return s;
}

inline void scriviStruttura(const QString& nome, const archive::StrutturaArchivio& s)
{
    ASSERT_TRUE(
        platform::writeWholeFile(base::cartelle().CartellaArchivi + nome + QStringLiteral(".A1K"),
                                 archive::formatStruttura(s))
            .ok);
}

inline void scriviRecord(const QString& nome, int tipo,
                         const std::vector<archive::ArchiveRecord>& records)
{
    ASSERT_TRUE(
        platform::writeWholeFile(base::cartelle().CartellaArchivi + nome + QStringLiteral(".A1R"),
                                 archive::formatRecordFile(tipo, records))
            .ok);
}

/// n records numbered 1..n holding "R" + number; the numbers in cancellati are deleted.
inline std::vector<archive::ArchiveRecord> records(int n, const std::vector<int>& cancellati = {})
{
    std::vector<archive::ArchiveRecord> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({i, 'R', "R" + QByteArray::number(i)});
    for (int c : cancellati)
        out[std::size_t(c - 1)].status = 'A';
    return out;
}

}  // namespace archiviotest
