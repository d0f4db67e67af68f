#pragma once

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/accessi.h"
#include "shell/utenti.h"
#include "support/print_qstring.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>

namespace accessitest {

/// One answer of the scripted login dialog; nullopt name means "Annulla".
struct Risposta {
    std::optional<QString> nome;
    QString password = {};
    bool amministratore = false;
};

/// A temporary parameter folder, fixed clocks and a scripted login dialog.
class AccessiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaParametri = m_dir.path() + QStringLiteral("/");
        base::cartelle().CartellaAltri = m_dir.path() + QStringLiteral("/Altri/");
        base::statoDate().oggiFisso = QDate(2024, 3, 15);
        // Each error box is a few seconds after the previous one, so none is swallowed.
        base::statoMessaggi().now = [this] { return m_ora.addSecs(m_passi++ * 10); };
        shell::statoUtenti().iterazioniHash = 1000;
        shell::statoAccessi().now = [this] { return m_ora; };
        shell::statoAccessi().chiediCredenziali = [this](QString& nome, QString& password) {
            proposti.push_back(nome);
            if (risposte.empty())
                return false;
            const Risposta r = risposte.front();
            risposte.pop_front();
            if (!r.nome)
                return false;
            nome = *r.nome;
            password = r.password;
            shell::statoAccessi().AmministratoreOk = r.amministratore;
            return true;
        };
        m_guard.emplace(&presenter);
    }

    void TearDown() override
    {
        m_guard.reset();
        platform::resetAllState();
    }

    /// A user row of the tables (the password is hashed as the rights dialog does).
    static void utente(int n, const QString& nome, const QString& password,
                       const QString& accessi = QString(), const QString& parziali = QString(),
                       bool attivo = true)
    {
        shell::StatoUtenti& u = shell::statoUtenti();
        u.NomiUtenti[n] = nome;
        shell::impostaPasswordUtente(n, password);
        u.AccessiUtente[n] = accessi;
        u.AccessiParziali[n] = parziali;
        u.UtenteAttivo[n] = attivo;
    }

    /// Writes the tables to the users file, for the routines that load it themselves.
    static void salvaUtenti() { ASSERT_TRUE(shell::ScriviPkey()); }

    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }

    QStringList righeLog() const
    {
        QStringList righe;
        (void)platform::readTextLines(percorso(QStringLiteral("ArdoLog.dat")), righe);
        return righe;
    }

    /// Field i (from 0) of a log line.
    static QString campo(const QString& riga, int i)
    {
        return riga.split(QStringLiteral(" | ")).value(i);
    }

    void avanza(qint64 secondi) { m_ora = m_ora.addSecs(secondi); }

    base::RecordingPresenter presenter;
    std::deque<Risposta> risposte;
    std::vector<QString> proposti;

private:
    QTemporaryDir m_dir;
    QDateTime m_ora{QDate(2024, 3, 15), QTime(9, 30, 0)};
    int m_passi = 0;
    std::optional<base::ScopedPresenter> m_guard;
};

}  // namespace accessitest
