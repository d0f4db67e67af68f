/*
 * Fixture for archive tests. Each test gets a fresh temporary folder with Archivi, Sys, Tmp and
 * Server subfolders, and all unit state is reset. The base::cartelle paths point into that folder,
 * and a recording presenter is installed for the test's duration. impostaCampi lays out an
 * archive's field table, and the helpers read and write raw files and the module log.
 */
#pragma once

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/motore_record.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/presenter.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace archiviotest {

// numerico is stored in NUMOK and decimali in ARRNM.
struct Campo {
    const char* nome;
    int lunghezza;
    int numerico = 0;
    int decimali = 0;
};

/// Fields side by side from character 1, with the standard names given by number.
inline void impostaCampi(archive::RecArchivio& arc, std::initializer_list<Campo> campi)
{
    // Fields are numbered from 1 and placed end to end: for example, {"A",5},{"B",3} puts A at 1
    // with length 5 and B at 6 with length 3, and Arita becomes 2.
    archive::AzzeraTabellaCampi(arc.DatiCampi);
    int p = 0;
    int inizio = 1;
    for (const Campo& c : campi) {
        archive::INF_CAMPI& f = arc.DatiCampi[std::size_t(++p)];
        f.NomeCampo = QString::fromUtf8(c.nome);
        f.InizioCampo = inizio;
        f.LunghCampo = c.lunghezza;
        f.NUMOK = c.numerico;
        f.ARRNM = c.decimali;
        inizio += c.lunghezza;
    }
    arc.Arita = p;
}

/// A data tree in a temporary folder, every unit state reset, a recording presenter.
class ArchivioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The reset comes before the folder paths are assigned, so it cannot wipe them.
        platform::resetAllState();
        const QString root = m_dir.path() + QStringLiteral("/");
        for (const char* sub : {"Archivi", "Sys", "Tmp", "Server"})
            QDir().mkpath(root + QString::fromLatin1(sub));
        base::Cartelle& c = base::cartelle();
        c.CartellaBase = root;
        c.CartellaDati = root;
        c.CartellaArchivi = root + QStringLiteral("Archivi/");
        c.CartellaDatiSys = root + QStringLiteral("Sys/");
        c.CartellaTmp = root + QStringLiteral("Tmp/");
        c.CartellaServer = root + QStringLiteral("Server/");
        base::statoLogIO().StartLogOk = false;
        // Multi-user waits return at once instead of pausing the test.
        base::statoMultiutente().wait = [](double) {};
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
    }

    void TearDown() override
    {
        // The presenter guard goes before the state reset; m_rec is declared before m_guard, so it
        // outlives the guard.
        m_guard.reset();
        platform::resetAllState();
    }

    QString archivi(const QString& name) const { return base::cartelle().CartellaArchivi + name; }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile f(path);
        // A missing file yields an empty array, so logArchivi works before the log file exists.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    /// Module log 1: the lines written to its file and those still waiting.
    static QString logArchivi()
    {
        // Joins the lines already written to module 1's log file with those still held in
        // buffers[0].
        return QString::fromLatin1(readBytes(base::PercorsoLogModulo(1))) +
               base::statoLogIO().buffers[0];
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

}  // namespace archiviotest
