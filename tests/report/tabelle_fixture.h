/*
 * Base fixture for the report table tests. Each test gets a temporary data tree with the folders
 * that base::cartelle() names, all registered state reset before and after, and a recording
 * presenter installed for the test's duration.
 */
#pragma once

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "report/configurazioni.h"
#include "report/griglia.h"
#include "report/scelta_file.h"
#include "report/tabella.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tabelletest {

/// A data tree in a temporary folder, the table, chooser and configuration state reset,
/// no window hooks, a recording presenter.
class TabelleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The reset comes before the folders are set, since it would otherwise put the paths back
        // to their start values.
        platform::resetAllState();

        // Every folder ends in '/', because archivi() and tmp() simply append a file name to it.
        m_root = m_dir.path() + QStringLiteral("/");
        for (const char* sub : {"Dati", "Dati/Sys", "Archivi", "Tmp", "PrimaNota", "Scambio"})
            QDir().mkpath(m_root + QString::fromLatin1(sub));
        base::Cartelle& c = base::cartelle();
        c.CartellaBase = m_root;
        c.CartellaDati = m_root + QStringLiteral("Dati/");
        c.CartellaDatiSys = m_root + QStringLiteral("Dati/Sys/");
        c.CartellaArchivi = m_root + QStringLiteral("Archivi/");
        c.CartellaTmp = m_root + QStringLiteral("Tmp/");
        c.CartellaPrimaNota = m_root + QStringLiteral("PrimaNota/");
        c.CartellaScambio = m_root + QStringLiteral("Scambio/");
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
    }

    void TearDown() override
    {
        m_guard.reset();
        platform::resetAllState();
    }

    QString archivi(const QString& name) const { return base::cartelle().CartellaArchivi + name; }
    QString tmp(const QString& name) const { return base::cartelle().CartellaTmp + name; }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // The ASSERTs return only from this helper; the test goes on after a failed write.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file gives an empty array, the same as an empty file.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    QTemporaryDir m_dir;
    QString m_root;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

}  // namespace tabelletest
