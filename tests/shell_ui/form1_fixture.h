#pragma once

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/percorsi_condivisi.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/istanza.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form1.h"
#include "shell/ui/form_messaggio.h"
#include "shell/utenti.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace form1test {

/// The files a new installation starts from, found from this source file.
inline QString cartellaDatiProgetto()
{
    return testsupport::sourceRoot() + QStringLiteral("/data");
}

/// A fresh run in a temporary base folder: every unit's state as at process start, a
/// recording presenter, the working date 15/01/2024, and modal dialogs closed (and their
/// captions kept) as soon as they open.
class Form1Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_base = m_dir.path() + QStringLiteral("/base/");
        qputenv("VVO_BASE", m_base.toUtf8());
        qunsetenv("VVO_DATA");
        azzera();
        m_eseguibile = m_dir.path() + QStringLiteral("/prog/primanota");
        QDir().mkpath(QFileInfo(m_eseguibile).absolutePath());
        scrivi(m_eseguibile, {QStringLiteral("x")});
        base::statoAvvio().executablePath = m_eseguibile;
        base::statoAvvio().startingData = cartellaDatiProgetto();
        m_guardia.emplace(&presenter);

        m_chiudiModali.setInterval(10);
        QObject::connect(&m_chiudiModali, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                modali.append(w->windowTitle());
                w->close();
            }
        });
        m_chiudiModali.start();
    }

    void TearDown() override
    {
        m_chiudiModali.stop();
        finestra.reset();
        shell::ui::ChiudiAttesa();
        shell::ui::LiberaAttesa();
        m_guardia.reset();
        azzera();
        qunsetenv("VVO_BASE");
    }

    void azzera()
    {
        platform::resetAllState();
        // A restart is the same copy of the program: its own path keeps its single-instance
        // lock apart from the other tests that start the program at the same time.
        if (!m_eseguibile.isEmpty())
            base::statoAvvio().executablePath = m_eseguibile;
        base::statoDate().oggiFisso = QDate(2024, 1, 15);
        shell::statoUtenti().iterazioniHash = 1000;
        shell::registraAccessi();
    }

    static void scrivi(const QString& path, const QStringList& righe)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(platform::writeTextLines(path, righe).ok) << path.toStdString();
    }

    static QStringList leggi(const QString& path)
    {
        QStringList righe;
        static_cast<void>(platform::readTextLines(path, righe));
        return righe;
    }

    /// The standard tree of an installation that already ran, with the starting files.
    void preparaInstallazione()
    {
        QDir().mkpath(m_base + QStringLiteral("Dati/Sys"));
        QDir().mkpath(m_base + QStringLiteral("Altri/Tmp"));
        const QString archivi = m_base + QStringLiteral("Dati/Archivi/");
        QDir().mkpath(archivi);
        const QDir origine(cartellaDatiProgetto());
        for (const QString& f : origine.entryList(QDir::Files))
            QFile::copy(origine.filePath(f), archivi + f);
    }

    /// From here on the test answers the modal windows itself.
    void fermaChiusuraModali() { m_chiudiModali.stop(); }

    /// Sets the folders of the installation, as the start-up will, so a test can write
    /// settings files before the start.
    void impostaCartelle() { base::ImpostaCartelleProgramma(); }

    /// Waits (processing events) until the condition holds or 5 seconds pass.
    static bool attendi(const std::function<bool()>& condizione)
    {
        QElapsedTimer t;
        t.start();
        while (!condizione() && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return condizione();
    }

    /// Creates the main window (its start-up runs), shows it and waits for the login.
    shell::ui::TForm1& avvia()
    {
        finestra = std::make_unique<shell::ui::TForm1>();
        finestra->show();
        attendi([this] { return finestra->avvioCompletato() || !finestra->isVisible(); });
        return *finestra;
    }

    QString percorsoLogAccessi() const
    {
        return m_base + QStringLiteral("Dati/Archivi/ArdoLog.dat");
    }
    QString percorsoPos() const { return m_base + QStringLiteral("Dati/Sys/Form1.pos"); }

    base::RecordingPresenter presenter;
    QStringList modali;
    std::unique_ptr<shell::ui::TForm1> finestra;
    QString m_base;
    QString m_eseguibile;

private:
    QTemporaryDir m_dir;
    std::optional<base::ScopedPresenter> m_guardia;
    QTimer m_chiudiModali;
};

}  // namespace form1test
