/*
 * Gives each cash-book test a fresh data tree inside a temporary folder. SetUp resets unit state,
 * creates the eight subfolders, points every folder setting of base::cartelle() at them and
 * installs a recording presenter, so the texts a test causes to be shown can be checked in m_rec.
 * TearDown drops the presenter guard before the fixture's members are destroyed. The helpers join
 * names onto the movement and account folders, read or write raw bytes, and write Conti.Dat as
 * CP1252 lines ended by CRLF.
 */
#pragma once

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/impostazioni_cassa.h"
#include "cashbook/progressivi.h"
#include "cashbook/registrazioni.h"
#include "cashbook/saldi.h"
#include "cashbook/servizi_cassa.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace cassatest {

/// A data tree in a temporary folder, every unit state reset, a recording presenter.
class CassaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Called before the folder settings below, so those settings are applied on top of the
        // reset state and are not wiped by it.
        platform::resetAllState();

        // Each folder setting ends with a slash because the helpers join names by plain
        // concatenation: pn("x") gives root + "PrimaNota/x".
        const QString root = m_dir.path() + QStringLiteral("/");
        for (const char* sub :
             {"Dati", "Dati/Sys", "Conti", "PrimaNota", "Param", "Scambio", "Tmp", "Altri"})
            QDir().mkpath(root + QString::fromLatin1(sub));
        base::Cartelle& c = base::cartelle();
        c.CartellaBase = root;
        c.CartellaDati = root + QStringLiteral("Dati/");
        c.CartellaDatiSys = root + QStringLiteral("Dati/Sys/");
        c.CartellaContiPN = root + QStringLiteral("Conti/");
        c.CartellaPrimaNota = root + QStringLiteral("PrimaNota/");
        c.CartellaParametri = root + QStringLiteral("Param/");
        c.CartellaScambio = root + QStringLiteral("Scambio/");
        // Temporary and help files stay inside the tree, never in the working folder.
        c.CartellaTmp = root + QStringLiteral("Tmp/");
        c.CartellaAltri = root + QStringLiteral("Altri/");
        // Installed last. m_rec is declared before m_guard, so it is destroyed after the guard;
        // TearDown also releases the guard first.
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
    }

    void TearDown() override { m_guard.reset(); }

    QString pn(const QString& name) const { return base::cartelle().CartellaPrimaNota + name; }
    QString conti(const QString& name) const { return base::cartelle().CartellaContiPN + name; }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // An ASSERT inside a void helper returns only from this helper, not from the test. The
        // path is printed so a failure shows which file could not be opened.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        // A short write counts as a failure.
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file gives an empty array, which the tests compare against the
        // contents they expect.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    /// "Conti.Dat" from code and description lines.
    void writeConti(const QStringList& lines) const
    {
        QByteArray b;
        // Each line is encoded to CP1252 and ended by CRLF, so {"CS001", "Cassa"} gives
        // "CS001\r\nCassa\r\n".
        for (const QString& l : lines)
            b += platform::encodeCp1252(l) + "\r\n";
        writeBytes(conti(QStringLiteral("Conti.Dat")), b);
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    // Held by pointer so TearDown can release it explicitly.
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

}  // namespace cassatest
